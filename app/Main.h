#pragma once

// The main window. It owns the controls and binds their events; the handler bodies live in the
// subsystem folders (catalogue/form, metadata/form, playback/form, skin/form) and call their
// cores. Every control carries its control name as object name and accessible description.

#include "app/EventDispatch.h"
#include "app/Settings.h"
#include "util/Clock.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <random>
#include <string>
#include <vector>

class QComboBox;
class QPainter;

namespace orbalon {

class TWinAmpControl;
class Tmp3Tag;
class TMP3Info;
class LyricsCollection; // catalogue/: the lines of texts.dat with each title line's letter key
class TDM_Button;

using TStringList = std::vector<std::string>;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Builds the controls, then runs FormCreate before the window is first shown.
    explicit TForm1(QWidget* parent = nullptr);
    // Runs FormDestroy; the components go with the window afterwards.
    ~TForm1() override;

    // --- Controls, in creation order -------------------------------------------------------
    QLabel* AlbumImage;
    QLabel* YearLabel;
    QLabel* NormalBtnImage; // hidden: the strip picture, plain
    QWidget* ButtonsImage;  // the visible strip: receives the pointer, draws nothing itself
    QLabel* OnBtnImage;     // hidden: the strip picture, highlighted
    QLabel* Image3;         // hidden: holds the background noise tile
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

    // --- Components -------------------------------------------------------------------------
    std::unique_ptr<TWinAmpControl> WinAmp;
    std::unique_ptr<Tmp3Tag> mp3Tag1;
    std::unique_ptr<TMP3Info> MP3Info1;

    // --- The catalogue lists: made by FormCreate, freed by FormDestroy ----------------------
    std::unique_ptr<TStringList> AlbumFolders, TrackFiles, TrackNumbers, TrackTitles, AlbumYears,
        AlbumYearIndex;
    std::unique_ptr<LyricsCollection> Memo1Texts;

    // --- Program-wide state -----------------------------------------------------------------
    SettingsRecord TIni;
    // Play commands
    bool AddMode = false;
    bool LastAltState = false;
    bool QueueCheckedOnly = false;
    bool QueueAppend = false;
    // Command strip
    std::uint8_t HoverIndex = 0;
    bool HintShown = false;
    TDateTime LastMoveTime = 0;
    QPoint HintAnchor{0, 0};
    QString StripHint; // the strip's hint text: the caption of the hovered button
    // Valid only while FormPaint runs: the window's surface.
    QPainter* Canvas = nullptr;
    // The program's random generator, seeded once at start-up (the background noise draws on it).
    std::mt19937 Random;

    // --- Start-up and shut-down (app/) -------------------------------------------------------
    void FormCreate();
    void FormDestroy();

    // --- Catalogue (catalogue/form) --------------------------------------------------------------
    // TracksListClick runs on every user selection and click; a handler that selects an entry
    // itself blocks the list's signals while doing so and calls TracksListClick when it wants it.
    // The choosers' change events fire only for the user's picks and edits.
    void FillArtists();
    void MainBoxChange();
    void AlbumBoxChange();
    void TracksListClick();
    bool LookupLyrics(const std::string& key);

    // --- Track information panel (metadata/form) -------------------------------------------------
    void ShowTrackInfo();

    // --- Play commands, queue, playlists, position display (playback/form) ----------------------
    void OpenInWinAmp(const std::string& fileName);
    void AddToWinAmp(const std::string& fileName);
    bool WinAmpFound();
    std::string TrackPath(int index) const;
    void FormKeyDown(Qt::KeyboardModifiers shift);
    void FormKeyUp(Qt::KeyboardModifiers shift);
    void PlayActionExecute();
    void TracksListDblClick();
    void SPeedButton6Click(); // previous
    void SPeedButton7Click(); // next
    void SPeedButton4Click(); // pause
    void SPeedButton5Click(); // stop
    void SpeedButton3Click(); // checked tracks
    void StartTrackQueue();
    void Timer1Timer();
    void SpeedButton2Click(); // whole album
    void PlayAlbumPlaylist(const std::string& path);
    void Timer2Timer();

    // --- Skin (skin/form) ----------------------------------------------------------------------
    // Outside a paint these repaint their rectangles at once (QWidget::repaint).
    void PaintButton(int button);
    void PaintButtonOn(int button);
    void PaintStrip();
    void HideStripHint();
    void DrawStripHint();
    void ButtonsImageMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void ButtonsImageMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void FormMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void ButtonsHintTimerTimer();
    void FormPaint();
    // Proposed client size in, possibly changed; accept cleared to refuse.
    void FormCanResize(int& newWidth, int& newHeight, bool& accept);
    void FormResize();
    void xpButton1Click();
    void Button2Click();
    void Button3Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void BindEvents();
    void ApplyAnchors(int heightChange);
    void ReadSettings();
    void LocatePlayer();
    void DispatchFilteredEvent(QObject* watched, QEvent* event);
    // A slot that runs its handler through the program's event dispatch.
    template <typename Handler> auto Guarded(Handler handler) {
        return [handler] { RunHandler(handler); };
    }

    bool rowChangedByPress_ = false;
    int acceptedClientHeight_ = 0;
    bool undoingResize_ = false;
};

} // namespace orbalon
