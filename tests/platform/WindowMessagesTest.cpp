/*
 * Exercises window messaging over real Unix sockets, with each test in a runtime folder of its
 * own. Usually a RecordingWindow receives: a test finds it by class name with FindWindowA, sends
 * to the handle with SendMessageA, then compares the reply and the recorded messages with what was
 * sent. RawClient plays a misbehaving sender, and RawSocketFile a window that never answers. The
 * failures tested here yield 0 from SendMessageA, so windows expected to answer are first given a
 * non-zero reply, which tells an answer from a failure.
 */
#include "platform/WindowMessages.h"

#include "WindowTestSupport.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace orbalon;
using namespace testing_support;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kClass = "Winamp v1.x";

// A connection to a window made by hand, to send what no proper sender would.
class RawClient {
public:
    explicit RawClient(const std::string& className) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        // The zero fill supplies the terminator: copy() adds none, and it is held to one byte less
        // than the array.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        (WindowDirectory() + "/" + className).copy(address.sun_path, sizeof(address.sun_path) - 1);
        const timeval safety{10, 0}; // a listener that never closes fails the test, not hangs it
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &safety, sizeof(safety));
        // A destructor does not run for an object whose constructor throws, so the descriptor is
        // closed by hand before the throw.
        if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            ::close(fd_);
            throw std::runtime_error("cannot connect to " + className);
        }
    }
    ~RawClient() { ::close(fd_); }

    // The window may drop the connection while bytes are still being written; without MSG_NOSIGNAL
    // that would raise SIGPIPE and end the whole test program.
    void send(const std::string& bytes) { ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

    // Sends bytes, says that no more follow, and returns everything the window sends back.
    std::string sendAndFinish(const std::string& bytes) {
        // Only the writing half is shut down afterwards, so the window sees the end of the request
        // while its answer can still come back.
        send(bytes);
        ::shutdown(fd_, SHUT_WR);
        std::string answer;
        char buffer[64];
        // A stream may deliver the answer in pieces, so they are joined until recv reports the end
        // with 0 or fails with -1.
        for (ssize_t n; (n = ::recv(fd_, buffer, sizeof(buffer), 0)) > 0;)
            answer.append(buffer, static_cast<std::size_t>(n));
        return answer;
    }

private:
    int fd_;
};

class WindowMessages : public ::testing::Test {
protected:
    // As a fixture member this is set up before a test body runs and torn down after the body's
    // windows are gone, so they start and stop under the same folder.
    PrivateRuntimeDir runtime;
};

TEST_F(WindowMessages, DirectoryFollowsTheRuntimeFolder) {
    EXPECT_EQ(WindowDirectory(), runtime.folder() / "orbalon-windows");
    const std::string fallback = "/tmp/orbalon-windows-" + std::to_string(::geteuid());
    // An empty or relative value counts as no runtime folder at all, just like the unset variable
    // below. For user id 1000 each of the three cases gives /tmp/orbalon-windows-1000.
    for (const char* unusable : {"", "relative/folder"}) {
        ::setenv("XDG_RUNTIME_DIR", unusable, 1);
        EXPECT_EQ(WindowDirectory(), fallback) << unusable;
    }
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(WindowDirectory(), fallback);
}

TEST_F(WindowMessages, AWindowIsFoundAndAnswersEachMessage) {
    RecordingWindow window;
    ASSERT_TRUE(window.exists());
    EXPECT_NE(window.handle(), 0u);
    EXPECT_EQ(fs::status(WindowDirectory()).permissions(), fs::perms::owner_all);
    const HWND found = FindWindowA(kClass);
    EXPECT_EQ(found, window.handle());

    window.setReply(-7);
    EXPECT_EQ(SendMessageA(found, WM_USER, 3, -105), -7);
    // The s suffix keeps both zeros, so the record is 10 bytes long and would arrive as 4 if it
    // were ever treated as a C string.
    const std::string bytes = "with\0zero\0"s;
    const COPYDATASTRUCT record{42, static_cast<std::uint32_t>(bytes.size()), bytes.data()};
    window.setReply(1);
    EXPECT_EQ(SendMessageA(found, WM_COPYDATA, 9, reinterpret_cast<std::int64_t>(&record)), 1);
    const std::string largest(kMaxCopyDataBytes, '\xA5'); // the largest record there is
    const COPYDATASTRUCT largestRecord{7, kMaxCopyDataBytes, largest.data()};
    EXPECT_EQ(SendMessageA(found, WM_COPYDATA, 0, reinterpret_cast<std::int64_t>(&largestRecord)),
              1);

    // For WM_COPYDATA the lParam arrives as 0: the sender's pointer means nothing to the receiver,
    // so the record's number and bytes travel in its place.
    const std::vector<WindowMessage> expected = {
        {WM_USER, 3, -105, 0, ""}, {WM_COPYDATA, 9, 0, 42, bytes}, {WM_COPYDATA, 0, 0, 7, largest}};
    EXPECT_EQ(window.received(), expected);
}

TEST_F(WindowMessages, ClassNamesUpToTheLongestWork) {
    // A socket address on Linux holds 108 bytes of path. The folder's own name and its slashes
    // take 17 and this class name 100, so the full path cannot fit, yet the window must still be
    // made and found.
    const std::string longest(100, 'w');
    RecordingWindow window(longest);
    ASSERT_TRUE(window.exists());
    window.setReply(5);
    EXPECT_EQ(SendMessageA(FindWindowA(longest), WM_USER, 0, 0), 5);
}

TEST_F(WindowMessages, InvalidClassNamesHaveNoWindow) {
    // The empty name, the two dot names and the slash would lead to a folder or out of it, the
    // zero would cut the name short, and 101 characters is one over the longest.
    for (const std::string& name : {""s, "."s, ".."s, "a/b"s, "a\0b"s, std::string(101, 'w')}) {
        EXPECT_EQ(MessageWindow::Create(name, [](const WindowMessage&) { return 0; }), nullptr)
            << name;
        EXPECT_EQ(FindWindowA(name), 0u) << name;
    }
}

TEST_F(WindowMessages, RecordsThatCannotTravelAreNotSent) {
    RecordingWindow window;
    const std::string large(kMaxCopyDataBytes + 1, 'x');
    const COPYDATASTRUCT tooLarge{1, kMaxCopyDataBytes + 1, large.data()};
    const COPYDATASTRUCT noBytes{1, 4, nullptr};
    // The cast gives the three entries one pointer type, which a braced list in a range loop
    // needs. The null record reaches SendMessageA as an lParam of 0.
    for (const COPYDATASTRUCT* record :
         {&tooLarge, &noBytes, static_cast<const COPYDATASTRUCT*>(nullptr)})
        EXPECT_EQ(
            SendMessageA(window.handle(), WM_COPYDATA, 0, reinterpret_cast<std::int64_t>(record)),
            0);
    EXPECT_EQ(SendMessageA(0, WM_USER, 0, 0), 0);
    // The window's reply was left at 0, so the zeros above prove little by themselves; the empty
    // record shows that nothing arrived.
    EXPECT_TRUE(window.received().empty());
}

TEST_F(WindowMessages, ALiveWindowKeepsItsClass) {
    RecordingWindow first;
    ASSERT_TRUE(first.exists());
    RecordingWindow second;
    EXPECT_FALSE(second.exists());
    std::vector<std::string> names; // the refused window leaves nothing behind
    for (const fs::directory_entry& entry : fs::directory_iterator(WindowDirectory()))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{kClass});
    first.setReply(1);
    EXPECT_EQ(SendMessageA(FindWindowA(kClass), WM_USER, 0, 0), 1);
}

TEST_F(WindowMessages, OfWindowsMadeAtOnceOneLives) {
    std::atomic<int> made{0};
    // The vector has its full size before any thread starts, so each thread fills its own element
    // without a lock. The windows stay alive until the test ends, so a late maker cannot win
    // merely because an earlier winner has gone.
    std::vector<std::unique_ptr<RecordingWindow>> windows(8);
    std::vector<std::thread> makers;
    for (auto& window : windows)
        makers.emplace_back([&window, &made] {
            window = std::make_unique<RecordingWindow>();
            made += window->exists() ? 1 : 0;
        });
    for (std::thread& maker : makers)
        maker.join();
    EXPECT_EQ(made, 1);
    EXPECT_NE(FindWindowA(kClass), 0u);
}

TEST_F(WindowMessages, AStaleSocketFileIsNoWindowAndIsReplaced) {
    MakeStaleSocketFile(kClass);
    EXPECT_EQ(FindWindowA(kClass), 0u);
    RecordingWindow window;
    ASSERT_TRUE(window.exists());
    EXPECT_EQ(FindWindowA(kClass), window.handle());
}

TEST_F(WindowMessages, AFileThatIsNoSocketIsLeftAlone) {
    fs::create_directories(WindowDirectory());
    // No window has made the folder yet, so the test does. It must be closed to others, or the
    // window would be refused because of the folder and the test would show nothing about the
    // file.
    fs::permissions(WindowDirectory(), fs::perms::owner_all);
    runtime.folder().write("orbalon-windows/"s + kClass, "notes");
    EXPECT_FALSE(RecordingWindow().exists());
    EXPECT_EQ(ReadWholeFile(WindowDirectory() + "/" + kClass), "notes");
}

TEST_F(WindowMessages, ADestroyedWindowIsGoneAndItsHandleDead) {
    auto window = std::make_unique<RecordingWindow>();
    // The handle is copied first because destroy() leaves no window behind to ask for it.
    const HWND old = window->handle();
    window->destroy();
    EXPECT_FALSE(fs::exists(WindowDirectory() + "/" + kClass));
    EXPECT_EQ(FindWindowA(kClass), 0u);
    EXPECT_EQ(SendMessageA(old, WM_USER, 0, 0), 0);
}

TEST_F(WindowMessages, AHandleOfAReplacedSocketReachesNoWindow) {
    auto first = std::make_unique<RecordingWindow>();
    const HWND old = first->handle();
    // Holding a second name keeps the first socket's inode from being reused for the next one.
    fs::create_hard_link(WindowDirectory() + "/" + kClass, runtime.folder() / "first-socket");
    first.reset();
    RecordingWindow second;
    ASSERT_TRUE(second.exists());
    // Without two different handles the next sends would prove nothing, so the test stops here if
    // they are equal.
    ASSERT_NE(second.handle(), old);
    second.setReply(3);
    EXPECT_EQ(SendMessageA(old, WM_USER, 0, 0), 0);
    EXPECT_EQ(SendMessageA(second.handle(), WM_USER, 0, 0), 3);
    EXPECT_EQ(second.received().size(), 1u);
}

// The name a handle was last found under can come to name another window; the message still
// goes to the handle's own, found under its other name, whether the name fits a socket address or
// not.
TEST_F(WindowMessages, AHandleWhoseLastNameWentToAnotherWindowReachesItsOwn) {
    // The short alias gives a path that can fit a socket address, the one of 100 characters a path
    // that cannot.
    for (const std::string& alias : {"alias"s, std::string(100, 'a')}) {
        RecordingWindow own;
        ASSERT_TRUE(own.exists());
        own.setReply(1);
        fs::create_hard_link(WindowDirectory() + "/" + kClass, WindowDirectory() + "/" + alias);
        ASSERT_EQ(FindWindowA(alias), own.handle());
        EXPECT_EQ(SendMessageA(own.handle(), WM_USER, 1, 0), 1);
        RecordingWindow other("Another player");
        ASSERT_TRUE(other.exists());
        other.setReply(2);
        ASSERT_EQ(FindWindowA(alias), own.handle()); // the alias is what the handle was seen under
        // A bound socket follows its file through a rename. From here the alias leads to the other
        // window, and the handle's own socket is left with its class name alone, which the next
        // send has to find.
        fs::rename(WindowDirectory() + "/Another player", WindowDirectory() + "/" + alias);

        EXPECT_EQ(SendMessageA(own.handle(), WM_USER, 2, 0), 1) << alias.size();
        EXPECT_EQ(own.received().size(), 2u) << alias.size();
        EXPECT_TRUE(other.received().empty()) << alias.size();
        EXPECT_EQ(SendMessageA(other.handle(), WM_USER, 3, 0), 2) << alias.size();
        // The other window's file was renamed to the alias, so it is removed by hand before the
        // next round.
        fs::remove(WindowDirectory() + "/" + alias);
    }
}

// A link planted in place of the name a handle was last found under is not followed, not even to
// the handle's own socket.
TEST_F(WindowMessages, ALinkInPlaceOfASocketFileLeadsNowhere) {
    RecordingWindow window;
    window.setReply(1);
    const std::string socketFile = WindowDirectory() + "/" + kClass;
    const std::string alias = WindowDirectory() + "/alias";
    fs::create_hard_link(socketFile, alias);
    ASSERT_EQ(FindWindowA("alias"), window.handle());
    // This third name lies outside the window folder and keeps the socket file in existence once
    // both inner names are removed. Following the link would therefore reach the live window and
    // yield 1, not 0.
    fs::create_hard_link(socketFile, runtime.folder() / "outside");
    fs::remove(alias);
    fs::remove(socketFile);
    fs::create_symlink(runtime.folder() / "outside", alias);

    EXPECT_EQ(SendMessageA(window.handle(), WM_USER, 0, 0), 0);
    EXPECT_TRUE(window.received().empty());
}

TEST_F(WindowMessages, AWindowRemovesOnlyItsOwnSocketFile) {
    auto first = std::make_unique<RecordingWindow>();
    // With its file gone the first window still runs, but its class name is free for the second.
    // When the first then stops, a removal by name alone would take away the second window's file.
    fs::remove(WindowDirectory() + "/" + kClass);
    RecordingWindow second;
    ASSERT_TRUE(second.exists());
    first.reset();
    EXPECT_EQ(FindWindowA(kClass), second.handle());
}

TEST_F(WindowMessages, ADirectoryOthersMayEnterOrALinkIsRefused) {
    const std::string elsewhere = runtime.folder() / "elsewhere";
    const auto openToOthers = [] {
        fs::permissions(WindowDirectory(), fs::perms::group_exec | fs::perms::others_exec,
                        fs::perm_options::add);
    };
    const auto linkToElsewhere = [&elsewhere] {
        fs::rename(WindowDirectory(), elsewhere);
        fs::create_directory_symlink(elsewhere, WindowDirectory());
    };
    // Two lambdas have two different types; wrapping both in std::function lets one list hold
    // them.
    for (const std::function<void()>& spoil :
         {std::function<void()>(openToOthers), std::function<void()>(linkToElsewhere)}) {
        RecordingWindow window;
        ASSERT_TRUE(window.exists());
        spoil();
        // The window is still running, so only the state of its folder can make the search fail.
        EXPECT_EQ(FindWindowA(kClass), 0u);
        EXPECT_FALSE(RecordingWindow("Another player").exists());
        window.destroy();
        // Removing a link this way takes the link and not its target, so the moved folder is
        // removed separately. In the first round there is no such folder, which is no error.
        fs::remove_all(WindowDirectory());
        fs::remove_all(elsewhere);
    }
}

TEST_F(WindowMessages, MalformedRequestsAreDroppedUnanswered) {
    RecordingWindow window;
    window.setReply(8);
    const std::string good = *EncodeRequest({WM_USER, 0, 105, 0, ""});
    // EncodeRequest refuses data over the limit, so a valid request with no data is made first and
    // its length field overwritten in place.
    std::string oversized = *EncodeRequest({WM_COPYDATA, 0, 0, 1, ""});
    oversized.replace(32, 4, "\x01\x00\x01\x00"s); // cbData 65537
    const struct {
        const char* why;
        std::string bytes;
    } cases[] = {
        {"nothing", ""},
        {"wrong mark", "XMSG" + good.substr(4)},
        {"short header", good.substr(0, 20)},
        {"data over the limit", oversized},
        {"data cut short",
         EncodeRequest({WM_COPYDATA, 0, 0, 1, "abcd"})->substr(0, kRequestHeaderSize + 2)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RawClient(kClass).sendAndFinish(c.bytes), "") << c.why;
    EXPECT_TRUE(window.received().empty());
    // The same window must still answer a proper request, which shows that the bad ones cost it no
    // more than their own connections.
    EXPECT_EQ(RawClient(kClass).sendAndFinish(good), EncodeReply(8));
    EXPECT_EQ(SendMessageA(window.handle(), WM_USER, 0, 105), 8);
}

TEST_F(WindowMessages, AClientThatSendsNothingDelaysNobody) {
    RecordingWindow window;
    window.setReply(2);
    RawClient silent(kClass);
    RawClient halfway(kClass);
    // Six bytes: the mark and half of the four-byte msg field, so the header stays unfinished
    // while the connection remains open.
    halfway.send("WMSG\x00\x04"s);
    // Were the window waiting on either, this would outlast the sender's patience and yield 0.
    EXPECT_EQ(SendMessageA(window.handle(), WM_USER, 0, 0), 2);
}

// Far more silent clients than the window reads at once, and one that keeps opening new ones.
TEST_F(WindowMessages, SilentClientsNeverLockOthersOut) {
    RecordingWindow window;
    window.setReply(3);
    std::vector<std::unique_ptr<RawClient>> silent;
    for (int i = 0; i < 300; ++i)
        silent.push_back(std::make_unique<RawClient>(kClass));
    EXPECT_EQ(SendMessageA(window.handle(), WM_USER, 0, 0), 3);

    std::atomic<bool> done{false};
    // Until the join only this thread touches the clients. Each new client connects before the one
    // it replaces is closed, so the number of silent connections does not drop below 300.
    std::thread reopening([&] {
        for (std::size_t i = 0; !done; ++i)
            silent[i % silent.size()] = std::make_unique<RawClient>(kClass);
    });
    int answered = 0;
    for (int i = 0; i < 50; ++i)
        answered += SendMessageA(window.handle(), WM_USER, 0, 0) == 3 ? 1 : 0;
    done = true;
    reopening.join();
    EXPECT_EQ(answered, 50);
}

TEST_F(WindowMessages, AHandlerThatFailsAnswersNothingAndTheWindowGoesOn) {
    // Declared before the window so that it outlives the handler that counts in it. The count
    // rises before the throw, so a total of 2 proves that the unanswered message did reach the
    // handler.
    std::atomic<int> calls{0};
    const auto window = MessageWindow::Create(kClass, [&calls](const WindowMessage& message) {
        ++calls;
        if (message.wParam == 1)
            throw std::runtime_error("player fault");
        return 4;
    });
    ASSERT_TRUE(window);
    EXPECT_EQ(SendMessageA(window->handle(), WM_USER, 1, 0), 0);
    EXPECT_EQ(SendMessageA(window->handle(), WM_USER, 2, 0), 4);
    EXPECT_EQ(calls, 2);
}

TEST_F(WindowMessages, AWindowThatNeverAnswersYieldsZero) {
    // The system completes a connection to a listening socket before anyone accepts it. The window
    // is therefore found, and the send fails only when its 50 milliseconds run out.
    RawSocketFile hung(kClass, true);
    const HWND window = FindWindowA(kClass);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(SendMessageA(window, WM_USER, 0, 105, std::chrono::milliseconds(50)), 0);
}

// A window that answers slowly is waited for until it does; one that never takes its connections
// fills its queue, and a sender waiting for room in it still gives up when the time is up.
TEST_F(WindowMessages, ASlowWindowIsWaitedForAndAFullQueueTimesOut) {
    const auto slow = MessageWindow::Create(kClass, [](const WindowMessage&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return 6;
    });
    ASSERT_TRUE(slow);
    EXPECT_EQ(SendMessageA(slow->handle(), WM_USER, 0, 0), 6);

    RawSocketFile hung("Hung player", true); // a queue of one, never accepted from
    const HWND window = FindWindowA("Hung player");
    ASSERT_NE(window, 0u);
    // Connections that nobody accepts stay in the queue, so they pile up from round to round until
    // a send has to wait for room.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SendMessageA(window, WM_USER, 0, 105, std::chrono::milliseconds(50)), 0) << i;
}

} // namespace
