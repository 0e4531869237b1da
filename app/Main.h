#pragma once

// The main window. It owns the controls and the cores' records, and binds the controls' events to
// its handlers; the handlers of each subsystem sit in a file of their own here in app/
// (CatalogueHandlers, TrackInfoHandlers, PlayHandlers, SkinHandlers), each a few lines into its
// core. Every control carries its control name as object name and accessible description.

#include "app/CommandStrip.h"
#include "app/Settings.h"
#include "catalogue/AlbumIndex.h"
#include "catalogue/LyricsLookup.h"
#include "catalogue/TrackList.h"
#include "playback/PlayModes.h"
#include "playback/QueueDelivery.h"
#include "skin/StripState.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <random>
#include <string>

class QComboBox;
class QPainter;

namespace orbalon {

class Clock;
class ProgramStarter;
class TWinAmpControl;
class Tmp3Tag;
class TMP3Info;
class TDM_Button;

// What the window reaches outside itself through: the clock of the caption timer and the waits,
// and the shell that starts the player and the file manager.
struct WindowServices {
    const Clock& clock;
    ProgramStarter& shell;
};

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Builds the controls, then runs FormCreate before the window is first shown; its files are
    // read from folders. The services must outlive the window.
    TForm1(const WindowServices& services, ProgramFolders folders, QWidget* parent = nullptr);
    ~TForm1() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window tests look at the controls and the records, and run handlers, through it.
    friend class TForm1Probe;

    // --- Start-up (Main.cpp) -----------------------------------------------------------------
    void CreateControls();
    void BindEvents();
    void FormCreate();
    void ReadSettings();
    void LocatePlayer();
    void ApplyAnchors(int heightChange);
    void DispatchFilteredEvent(QObject* watched, QEvent* event);
    void DispatchKey(QObject* watched, QEvent* event);
    void DispatchMouseMove(QObject* watched, QEvent* event);
    // A slot that runs its handler through the program's event dispatch.
    template <typename Handler> auto Guarded(Handler handler);

    // --- Catalogue (CatalogueHandlers.cpp) -----------------------------------------------------
    // TracksListClick runs on every user selection and click; a handler that selects an entry
    // itself blocks the list's signals while doing so and calls TracksListClick when it wants it.
    // The choosers' change events fire only for the user's picks and edits.
    void FillArtists();
    void MainBoxChange();
    void AlbumBoxChange();
    void ShowTracks(const std::vector<std::string>& lines);
    void TracksListClick();
    bool LookupLyrics(const std::string& key);

    // --- Track information panel (TrackInfoHandlers.cpp) -------------------------------------
    void ShowTrackInfo();

    // --- Play commands, queue, playlists, position display (PlayHandlers.cpp) -----------------
    void OpenInWinAmp(const std::string& fileName);
    void AddToWinAmp(const std::string& fileName);
    bool WinAmpFound();
    std::optional<std::string> TrackPath(int index) const;
    void FormKeyDown(Qt::KeyboardModifiers shift);
    void FormKeyUp(Qt::KeyboardModifiers shift);
    void PlayActionExecute();
    void PlayFromHere(std::optional<int> row);
    void TracksListDblClick();
    void SPeedButton6Click(); // previous
    void SPeedButton7Click(); // next
    void SPeedButton4Click(); // pause
    void SPeedButton5Click(); // stop
    void SpeedButton3Click(); // checked tracks
    void StartTrackQueue();
    void StartPlayerForQueue();
    void Timer1Timer();
    void SpeedButton2Click(); // whole album
    void PlayAlbumPlaylist(const std::string& path);
    void Timer2Timer();

    // --- Skin (SkinHandlers.cpp) ---------------------------------------------------------------
    // Outside a paint these repaint their rectangles at once (QWidget::repaint).
    void CopyButton(int button, const QLabel* picture);
    void PaintButton(int button);
    void PaintButtonOn(int button);
    void PaintStrip();
    void DrawStripHint();
    void ButtonsImageMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void ButtonsImageMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // The press action of assistive tools on cell 1-7.
    void StripCellPress(int cell);
    void FormMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void ButtonsHintTimerTimer();
    void FormPaint();
    // Proposed client size in, possibly changed; accept cleared to refuse.
    void FormCanResize(int& newWidth, int& newHeight, bool& accept);
    void FormResize();
    void xpButton1Click();
    void Button2Click();
    void Button3Click();

    // --- Controls, in creation order -----------------------------------------------------------
    QLabel* AlbumImage;
    QLabel* YearLabel;
    QLabel* NormalBtnImage;     // hidden: the strip picture, plain
    CommandStrip* ButtonsImage; // the visible strip: receives the pointer, draws nothing itself
    QLabel* OnBtnImage;         // hidden: the strip picture, highlighted
    QLabel* Image3;             // hidden: holds the background noise tile
    QFrame* Bevel1;
    QPlainTextEdit* TextMemo;
    QListWidget* TracksList;
    QFrame* Panel2;
    QLabel* Label1;
    QGroupBox* MP3InfoBox;
    QLabel* TrackNameLabel;
    QLabel* TrackNumberLabel;
    QLabel* MPEGverLabel;
    QLabel* FrequencyLabel;
    QLabel* BitRateLabel;
    QLabel* LayerLabel;
    QComboBox* MainBox;
    QComboBox* AlbumBox;
    TDM_Button* DM_Button1;
    TDM_Button* DM_Button2;
    TDM_Button* DM_Button3;
    QPlainTextEdit* Memo1; // hidden; the texts.dat lines themselves are held by Memo1Texts
    QTimer* Timer1;
    QTimer* Timer2;
    QTimer* ButtonsHintTimer;

    // --- Components ----------------------------------------------------------------------------
    std::unique_ptr<TWinAmpControl> WinAmp;
    std::unique_ptr<Tmp3Tag> mp3Tag1;
    std::unique_ptr<TMP3Info> MP3Info1;

    // --- The cores' records --------------------------------------------------------------------
    const ProgramFolders Folders; // where config.ini, texts.dat and the player are looked for
    SettingsRecord TIni;
    AlbumIndex Albums; // the chosen artist's AlbumFolders, AlbumYears, AlbumYearIndex
    TrackList Tracks;  // the chosen album's TrackFiles, TrackNumbers, TrackTitles
    // The chosen album's lyrics folder, listed once for all its tracks; nothing without tracks.
    std::optional<FolderListing> AlbumLyrics;
    LyricsCollection Memo1Texts;
    PlayMode Play;       // AddMode and the Alt key it follows
    QueueSettings Queue; // what the waiting track queue hands over
    // What a player that stopped answering during a run did not get, for the next one.
    std::optional<QueueDelivery> HeldQueue;
    // A player was started for the waiting queue since the last one was found hung (a player
    // started while a hung one stands only hands its command line to that one).
    bool QueuePlayerStarted = false;
    StripState Strip;
    QString StripHint; // the strip's hint text: the caption of the hovered button
    // The program's random generator, seeded once at start-up (the background noise draws on it).
    std::mt19937 Random;

    const Clock& clock_;
    ProgramStarter& shell_;
    // Valid only while FormPaint runs: the window's surface.
    QPainter* Canvas = nullptr;
    bool rowChangedByPress_ = false;
    int acceptedClientHeight_ = 0;
    bool undoingResize_ = false;
};

} // namespace orbalon
