// The catalogue's hot paths: a cover decoded to its shown size, a lyrics lookup that finds
// nothing in a full texts.dat, and the album index of an artist with 256 albums against one with
// 5,000.

#include "AlbumFixtures.h"
#include "catalogue/AlbumIndex.h"
#include "catalogue/CoverDecoder.h"
#include "catalogue/LyricsLookup.h"
#include "util/ExtSys.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace orbalon;

namespace {

constexpr int kShownSide = 230;

void CoverDecode(benchmark::State& state, DctScaling scaling) {
    const std::string& jpeg = bench_fixtures::BigCover();
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeCover(jpeg, kShownSide, kShownSide, scaling));
}

void Cover_Scaled(benchmark::State& state) {
    CoverDecode(state, DctScaling::SmallestSufficient);
}
void Cover_FullDecode(benchmark::State& state) {
    CoverDecode(state, DctScaling::Full);
}

void Cover_QtScaled(benchmark::State& state) {
    QByteArray bytes = QByteArray::fromStdString(bench_fixtures::BigCover());
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "jpeg");
        reader.setScaledSize(QSize(kShownSide, kShownSide));
        const QImage image = reader.read();
        if (image.isNull())
            state.SkipWithError("Qt cannot read the cover");
        benchmark::DoNotOptimize(image.constBits());
    }
}

constexpr const char* kMissingTitle = "7.     Совсем иное название (live)";

void Lyrics_Lookup_Miss(benchmark::State& state) {
    const LyricsCollection texts(bench_fixtures::FullTextsDat());
    for (auto _ : state) {
        const LyricsMatch match = texts.LookupLyrics(kMissingTitle);
        if (match.matched)
            state.SkipWithError("the title matched");
        benchmark::DoNotOptimize(match);
    }
}

// The yardstick: every title line's key made again at every lookup, as a plain scan of the
// lines would. Only the path of a miss (titles and skipped lyrics) is needed here.
bool NaiveLookupMatches(const std::vector<std::string>& lines, std::string_view keyText) {
    const std::string trackKey = UpperCaseRus(LettersOnly(keyText));
    bool inLyric = false;
    for (const auto& line : lines) {
        if (inLyric) {
            inLyric = !line.starts_with('@');
        } else if (line.starts_with('*')) {
            inLyric = true;
        } else {
            const std::string key = UpperCaseRus(LettersOnly(line));
            if (!key.empty() && trackKey.find(key) != std::string::npos)
                return true;
        }
    }
    return false;
}

void Lyrics_Lookup_Naive(benchmark::State& state) {
    const LyricsCollection texts(bench_fixtures::FullTextsDat());
    for (auto _ : state) {
        const bool matched = NaiveLookupMatches(texts.Lines(), kMissingTitle);
        if (matched)
            state.SkipWithError("the title matched");
        benchmark::DoNotOptimize(matched);
    }
}

// An artist folder with album folders and their albums.txt, removed at the end.
class ArtistWithAlbums {
public:
    explicit ArtistWithAlbums(int albumCount) {
        namespace fs = std::filesystem;
        root_ = fs::temp_directory_path() / ("orbalon-bench-" + std::to_string(::getpid()));
        const fs::path albums = root_ / "Artist" / "Альбомы";
        fs::create_directories(albums);
        std::ofstream index(albums / "albums.txt", std::ios::binary);
        for (int i = 0; i < albumCount; ++i) {
            const std::string name = "Альбом номер " + std::to_string(i);
            fs::create_directory(albums / name);
            index << name << '=' << 1960 + i % 60 << "\r\n";
        }
    }
    ~ArtistWithAlbums() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    std::string ArtistDir() const { return (root_ / "Artist").string(); }

private:
    std::filesystem::path root_;
};

void ArtistChange(benchmark::State& state, int albumCount) {
    const ArtistWithAlbums artist(albumCount);
    for (auto _ : state) {
        const AlbumIndex index = BuildAlbumIndex(artist.ArtistDir(), "Альбомы");
        benchmark::DoNotOptimize(index.ChooserEntries());
        benchmark::DoNotOptimize(
            MediaButtonsVisible(artist.ArtistDir(), "Клипы", "Слайды", "Прочее"));
    }
}

void ArtistChange_256Albums(benchmark::State& state) {
    ArtistChange(state, 256);
}
void ArtistChange_5000Albums(benchmark::State& state) {
    ArtistChange(state, 5000);
}

} // namespace

// The decodes are compared with each other and with the album view that waits on one: many short
// repetitions, interleaved with theirs, meet the same spells of the machine.
BENCHMARK(Cover_Scaled)->Unit(benchmark::kMillisecond)->MinTime(0.1)->Repetitions(25);
BENCHMARK(Cover_FullDecode)->Unit(benchmark::kMillisecond)->MinTime(0.1)->Repetitions(25);
BENCHMARK(Cover_QtScaled)->Unit(benchmark::kMillisecond)->MinTime(0.1)->Repetitions(25);
BENCHMARK(Lyrics_Lookup_Miss)->Unit(benchmark::kMicrosecond);
BENCHMARK(Lyrics_Lookup_Naive)->Unit(benchmark::kMicrosecond);
// The two artists are compared with each other: the big one reads megabytes and meets the
// machine's slow spells more than the small one, so both run many short interleaved repetitions.
BENCHMARK(ArtistChange_256Albums)->Unit(benchmark::kMillisecond)->MinTime(0.1)->Repetitions(25);
BENCHMARK(ArtistChange_5000Albums)->Unit(benchmark::kMillisecond)->MinTime(0.1)->Repetitions(25);
