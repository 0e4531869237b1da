/*
 * Gives tests direct access to a TForm1 and its session. The constructor copies the widget
 * pointers and binds references to settings and state, so a test reads current values without
 * asking again, while the handler methods call straight into the window without an event or a
 * timer. The probe owns none of the widgets, and the form has to outlive it.
 */
#pragma once

// The window tests' view of the main window: the controls and records they look at, and the
// handlers they run as the events would. The window grants it access; the program never uses it.

#include "app/Main.h"
#include "playback/WinAmp.h"
#include "session/SessionProbe.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <optional>
#include <string>

namespace orbalon {

class TForm1Probe {
public:
    // The widget pointers are taken once, here, so the form must already have made its widgets and
    // must not replace them later.
    explicit TForm1Probe(TForm1& form)
        : window(form), session(form.session_), AlbumImage(form.AlbumImage),
          YearLabel(form.YearLabel), ButtonsImage(form.ButtonsImage), Bevel1(form.Bevel1),
          TextMemo(form.TextMemo), TracksList(form.TracksList), Panel2(form.Panel2),
          Label1(form.Label1), MP3InfoBox(form.MP3InfoBox), TrackNameLabel(form.TrackNameLabel),
          TrackNumberLabel(form.TrackNumberLabel), MPEGverLabel(form.MPEGverLabel),
          FrequencyLabel(form.FrequencyLabel), BitRateLabel(form.BitRateLabel),
          LayerLabel(form.LayerLabel), MainBox(form.MainBox), AlbumBox(form.AlbumBox),
          DM_Button1(form.DM_Button1), DM_Button2(form.DM_Button2), DM_Button3(form.DM_Button3),
          Timer1(form.Timer1), Timer2(form.Timer2), ButtonsHintTimer(form.ButtonsHintTimer),
          WinAmp(session.WinAmp), TIni(session.TIni), AddMode(session.AddMode),
          QueueCheckedOnly(session.QueueCheckedOnly), QueueAppend(session.QueueAppend),
          HoverIndex(session.HoverIndex), HintShown(session.HintShown), StripHint(form.StripHint) {}

    TForm1& window;
    // Has to stay declared above WinAmp, TIni and the other references bound through it: C++
    // initialises members in order of declaration, whatever the order in the constructor's list.
    SessionProbe session;

    // The pointers are fixed but the widgets are not const, so tests can select rows, click and
    // resize through them.
    QLabel* const AlbumImage;
    QLabel* const YearLabel;
    QWidget* const ButtonsImage;
    QFrame* const Bevel1;
    QPlainTextEdit* const TextMemo;
    QListWidget* const TracksList;
    QFrame* const Panel2;
    QLabel* const Label1;
    QGroupBox* const MP3InfoBox;
    QLabel* const TrackNameLabel;
    QLabel* const TrackNumberLabel;
    QLabel* const MPEGverLabel;
    QLabel* const FrequencyLabel;
    QLabel* const BitRateLabel;
    QLabel* const LayerLabel;
    QComboBox* const MainBox;
    QComboBox* const AlbumBox;
    TDM_Button* const DM_Button1;
    TDM_Button* const DM_Button2;
    TDM_Button* const DM_Button3;
    QTimer* const Timer1;
    QTimer* const Timer2;
    QTimer* const ButtonsHintTimer;
    TWinAmpControl& WinAmp;

    // Writable, so a test can change a setting in the running window, for instance point ArtistDir
    // at a folder that does not exist.
    SessionProbe::Settings& TIni;
    bool& AddMode;
    bool& QueueCheckedOnly;
    // Const from here on: tests watch these values change but cannot set them.
    const bool& QueueAppend;
    const std::uint8_t& HoverIndex;
    const bool& HintShown;
    const QString& StripHint;

    void MainBoxChange() { window.MainBoxChange(); }
    void AlbumBoxChange() { window.AlbumBoxChange(); }
    // The strip's commands are given by name, so no pointer position or hovered cell is needed for
    // them.
    void PlayActionExecute() { window.Command(StripCommand::Selected); }
    void SpeedButton2Click() { window.Command(StripCommand::WholeAlbum); }
    void SpeedButton3Click() { window.Command(StripCommand::Checked); }
    void SPeedButton4Click() { window.Command(StripCommand::Pause); }
    void SPeedButton5Click() { window.Command(StripCommand::Stop); }
    // The wait of the from-here commands is over at once.
    void SPeedButton6Click() { FromHere(StripCommand::Previous); }
    void SPeedButton7Click() { FromHere(StripCommand::Next); }
    // Gives the command, then does by hand what the end of the wait would do: asks the session for
    // the work that is due and has the window show the result. When the command has started no
    // wait, the timer is idle and nothing more is run.
    void FromHere(StripCommand command) {
        window.Command(command);
        if (window.FromHereTimer->isActive()) {
            // Stopped first, so that the timer does not fire later and run the same work a second
            // time.
            window.FromHereTimer->stop();
            window.Render(window.session_.FromHereDue());
        }
    }
    // With the reads on their threads: spins the window's event loop, which each read that
    // arrives wakes, until all the reads started so far have been shown, for bound at most. False
    // when some read is still out.
    bool SettleReads(std::chrono::milliseconds bound = std::chrono::seconds(30)) {
        const QDeadlineTimer deadline(bound);
        // WaitForMoreEvents sleeps until some event comes. Without this timer a read that never
        // arrives would leave the loop asleep past the bound, with the deadline never looked at.
        QTimer wakeAtDeadline;
        wakeAtDeadline.start(bound);
        while (!session.session.Idle() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Asked again instead of judging by the deadline, so a read that arrives just as time runs
        // out still counts as settled.
        return session.session.Idle();
    }
    bool WinAmpFound() { return session.WinAmpFound(); }
    void Timer1Timer() { window.Timer1Timer(); }
    void Timer2Timer() { window.Timer2Timer(); }
    void ButtonsHintTimerTimer() { window.ButtonsHintTimerTimer(); }
    void ButtonsImageMouseMove(Qt::KeyboardModifiers shift, int x, int y) {
        window.ButtonsImageMouseMove(shift, x, y);
    }
    // OpenMedia belongs to the session and returns its outcome, which reaches the window through
    // Render.
    void Button2Click() { window.Render(window.session_.OpenMedia(MediaFolder::Clips)); }
    void AddToWinAmp(const std::string& fileName) { session.AddToWinAmp(fileName); }
    void PlayAlbumPlaylist(const std::string& path) { session.PlayAlbumPlaylist(path); }
    std::optional<std::string> TrackPath(int index) const { return session.TrackPath(index); }
};

} // namespace orbalon
