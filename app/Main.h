#pragma once

// The main window. It owns the controls and the session, forwards the controls' events to the
// session and shows the view records the session gives back (Render); the strip's painting and
// the window's layout are its own (SkinHandlers). Every control carries its control name as
// object name and accessible description.

#include "app/CommandStrip.h"
#include "session/Session.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>
#include <random>
#include <string>

class QComboBox;
class QPainter;

namespace orbalon {

class TDM_Button;

// What the window reaches outside itself through: the clock of the caption timer and the waits,
// and the shell that starts the player and the file manager.
using WindowServices = SessionServices;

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
    // The window tests look at the controls and the session, and run handlers, through it.
    friend class TForm1Probe;

    // --- Start-up and events (Main.cpp) --------------------------------------------------------
    void CreateControls();
    void BindEvents();
    void FormCreate();
    void ApplyAnchors(int heightChange);
    void DispatchFilteredEvent(QObject* watched, QEvent* event);
    void DispatchKey(QObject* watched, QEvent* event);
    void DispatchMouseMove(QObject* watched, QEvent* event);
    // A slot that runs its handler through the program's event dispatch.
    template <typename Handler> auto Guarded(Handler handler);

    // --- The session's events (SessionEvents.cpp) ----------------------------------------------
    // A handler that selects an entry of the track list itself blocks the list's signals while
    // doing so: the list's change event is the user's selection only, as are the choosers'.
    void MainBoxChange();
    void AlbumBoxChange();
    void TracksListClick();
    void Command(StripCommand command);
    void Timer1Timer();
    void Timer2Timer();
    void ShowArrivedReads();
    CommandInput CurrentInput() const;
    CoverSize CoverSizeNow() const;

    // --- What the session gives, shown (Render.cpp) --------------------------------------------
    void Render(const WindowView& view);
    void RenderArtists(const ArtistsPart& artists);
    void RenderAlbums(const AlbumsPart& albums);
    void RenderAlbum(const AlbumPart& album);
    void RenderCover(const CoverPart& cover);
    void RenderInfo(const InfoPart& info);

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
    QTimer* FromHereTimer; // single shot: the wait of previous and next from here

    // --- The session and what the window itself keeps -----------------------------------------
    Session session_;
    QString StripHint; // the strip's hint text: the caption of the hovered button
    // The program's random generator, seeded once at start-up (the background noise draws on it).
    std::mt19937 Random;
    const Clock& clock_;
    // Valid only while FormPaint runs: the window's surface.
    QPainter* Canvas = nullptr;
    bool rowChangedByPress_ = false;
    int acceptedClientHeight_ = 0;
    bool undoingResize_ = false;
};

} // namespace orbalon
