#include "app/Main.h"

#include "app/DM_Button.h"
#include "app/EventDispatch.h"
#include "app/TextLabel.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <random>
#include <utility>

// The pictures of the strip and the icon are stored in the window library's resources, which a
// static library has to register itself.
static void RegisterResources() {
    Q_INIT_RESOURCE(resources);
}

namespace orbalon {

namespace {

constexpr int kClientWidth = 571;
constexpr int kClientHeight = 405;
const QColor kSilver(192, 192, 192);
const QColor kSkyBlue(166, 202, 240);
const QColor kCream(255, 251, 240);
const QColor kBlue(0, 0, 255);

// The list's entries are 13 pixels high, whatever the style would make them.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(13);
        return s;
    }
};

void SetBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Button, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void SetTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
}

// Name and place of a control. A control that shows text keeps Qt's own accessible name, its
// text as it stands; only a picture gets a fixed one, its hint.
template <typename W>
W* Place(W* w, const char* name, int left, int top, int width, int height,
         const QString& pictureHint = {}) {
    w->setObjectName(QString::fromLatin1(name));
    w->setAccessibleDescription(QString::fromLatin1(name));
    if (!pictureHint.isEmpty())
        w->setAccessibleName(pictureHint);
    w->setGeometry(left, top, width, height);
    return w;
}

QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                  const QString& caption) {
    return Place(new TextLabel(caption, parent), name, left, top, width, height);
}

bool IsEnterKey(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

template <typename Handler> auto TForm1::Guarded(Handler handler) {
    return [handler] { RunHandler(handler); };
}

TForm1::TForm1(const WindowServices& services, ProgramFolders folders, QWidget* parent)
    : QWidget(parent), session_(services, std::move(folders), ORBALON_INSTALLED_PLAYER,
                                [this] {
                                    QMetaObject::invokeMethod(
                                        this, [this] { ShowArrivedReads(); }, Qt::QueuedConnection);
                                }),
      clock_(services.clock) {
    CreateControls();
    BindEvents();
    // As the framework does for a creation event: an error is shown, and the window still opens.
    RunHandler([this] { FormCreate(); });
}

TForm1::~TForm1() {
    // No event of the dying controls (a chooser losing the focus, a timer) may reach a handler
    // while the records go.
    qApp->removeEventFilter(this);
    for (QObject* sender : children())
        QObject::disconnect(sender, nullptr, this, nullptr);
    QObject::disconnect(MainBox->lineEdit(), nullptr, this, nullptr);
    QObject::disconnect(AlbumBox->lineEdit(), nullptr, this, nullptr);
}

// Called on the session's read threads: the reads are shown on the window's own, from its event
// loop, and never once the window has gone.
void TForm1::ShowArrivedReads() {
    RunHandler([this] { Render(session_.ArrivedReads()); });
}

void TForm1::CreateControls() {
    setObjectName("Form1");
    setAccessibleDescription("Form1");
    setWindowTitle(QString::fromUtf8("Музыкальная коллекция"));
    // System menu and minimise only: no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(kClientWidth, kClientHeight);
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setMinimumWidth(kClientWidth);
    setMaximumWidth(kClientWidth);
    acceptedClientHeight_ = kClientHeight;
    SetBackground(this, kSilver);
    QFont font = QApplication::font();
    font.setPointSize(8);
    setFont(font);
    setMouseTracking(true);

    AlbumImage = Place(new QLabel(this), "AlbumImage", 8, 169, 230, 230,
                       QString::fromUtf8("Обложка альбома"));
    AlbumImage->setToolTip(QString::fromUtf8("Обложка альбома"));
    AlbumImage->setScaledContents(true);
    AlbumImage->setAttribute(Qt::WA_TranslucentBackground);

    YearLabel = MakeLabel(this, "YearLabel", 216, 8, 201, 13, QString::fromUtf8("Год выпуска:"));
    QFont bold = font;
    bold.setBold(true);
    YearLabel->setFont(bold);
    SetTextColour(YearLabel, kBlue);

    RegisterResources();
    setWindowIcon(QIcon(":/orbalon.png"));
    NormalBtnImage = Place(new QLabel(this), "NormalBtnImage", 545, 80, 215, 40);
    NormalBtnImage->setPixmap(QPixmap(":/NormalButtons.png"));
    NormalBtnImage->hide();
    ButtonsImage = Place(new CommandStrip(this, {[this] { return session_.AltHeld(); },
                                                 [this](int cell) { StripCellPress(cell); }}),
                         "ButtonsImage", 224, 361, 215, 39);
    ButtonsImage->setMouseTracking(true);
    OnBtnImage = Place(new QLabel(this), "OnBtnImage", 545, 32, 215, 40);
    OnBtnImage->setPixmap(QPixmap(":/OnButtons.png"));
    OnBtnImage->hide();
    Image3 = Place(new QLabel(this), "Image3", 24, 224, 50, 50);
    Image3->hide();

    Bevel1 = Place(new QFrame(this), "Bevel1", 296, 0, 50, 50);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // A frame only: the cover under it keeps its hint.
    Bevel1->setAttribute(Qt::WA_TransparentForMouseEvents);

    TextMemo = Place(new QPlainTextEdit(this), "TextMemo", 216, 64, 305, 196);
    TextMemo->setReadOnly(true);
    TextMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    TextMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextMemo->setPlainText("TextMemo");
    SetBackground(TextMemo, kCream);
    TextMemo->viewport()->setMouseTracking(true);
    TextMemo->setMouseTracking(true);

    TracksList = Place(new QListWidget(this), "TracksList", 8, 56, 201, 112);
    TracksList->setToolTip(QString::fromUtf8("Записи"));
    TracksList->setItemDelegate(new FixedHeightDelegate(TracksList));
    TracksList->setUniformItemSizes(true);
    SetBackground(TracksList, kSkyBlue);

    Panel2 = Place(new QFrame(this), "Panel2", 448, 361, 73, 33);
    Panel2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel2->setLineWidth(1);
    Label1 = MakeLabel(Panel2, "Label1", 6, 6, 59, 19, "00:00");
    Label1->setAlignment(Qt::AlignCenter);
    QFont verdana("Verdana");
    verdana.setPixelSize(13);
    verdana.setBold(true);
    Label1->setFont(verdana);
    SetTextColour(Label1, kBlue);
    Label1->hide();

    MP3InfoBox = Place(new QGroupBox(QString::fromUtf8("Информация о файле"), this), "MP3InfoBox",
                       216, 260, 305, 97);
    MP3InfoBox->setMouseTracking(true);
    // A windowed control paints its own face in the window's colour over the noise.
    SetBackground(MP3InfoBox, kSilver);
    TrackNameLabel = MakeLabel(MP3InfoBox, "TrackNameLabel", 16, 24, 190, 13, "TrackNameLabel");
    TrackNumberLabel = MakeLabel(MP3InfoBox, "TrackNumberLabel", 16, 48, 190, 13,
                                 QString::fromUtf8("Номер записи: 10"));
    MPEGverLabel = MakeLabel(MP3InfoBox, "MPEGverLabel", 216, 24, 85, 13, "MPEGverLabel");
    FrequencyLabel = MakeLabel(MP3InfoBox, "FrequencyLabel", 216, 48, 85, 13, "FrequencyLabel");
    BitRateLabel = MakeLabel(MP3InfoBox, "BitRateLabel", 216, 72, 85, 13, "BitRateLabel");
    LayerLabel = MakeLabel(MP3InfoBox, "LayerLabel", 16, 72, 190, 13, QString());

    MainBox = Place(new QComboBox(this), "MainBox", 8, 8, 201, 21);
    MainBox->setEditable(true);
    MainBox->setInsertPolicy(QComboBox::NoInsert);
    // Every keystroke shows what the typed text names, not a completion of it.
    MainBox->setCompleter(nullptr);
    MainBox->setToolTip(QString::fromUtf8("Испольнитель"));
    MainBox->setEditText(QString::fromUtf8("Исполнитель"));
    SetBackground(MainBox, kSkyBlue);
    AlbumBox = Place(new QComboBox(this), "AlbumBox", 8, 32, 201, 21);
    AlbumBox->setEditable(true);
    AlbumBox->setInsertPolicy(QComboBox::NoInsert);
    AlbumBox->setCompleter(nullptr);
    AlbumBox->setToolTip(QString::fromUtf8("Альбом"));
    SetBackground(AlbumBox, kSkyBlue);

    const char* mediaNames[] = {"DM_Button1", "DM_Button2", "DM_Button3"};
    const char* mediaCaptions[] = {"Слайды", "Клипы", "Прочее"};
    TDM_Button** media[] = {&DM_Button1, &DM_Button2, &DM_Button3};
    for (int i = 0; i < 3; ++i) {
        *media[i] = Place(new TDM_Button(this), mediaNames[i], 216 + 112 * i, 32, 75, 25);
        (*media[i])->setText(QString::fromUtf8(mediaCaptions[i]));
    }

    Memo1 = Place(new QPlainTextEdit(this), "Memo1", 536, 240, 49, 49);
    Memo1->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(100);
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(1000);
    ButtonsHintTimer = new QTimer(this);
    ButtonsHintTimer->setObjectName("ButtonsHintTimer");
    ButtonsHintTimer->setInterval(400);
    FromHereTimer = new QTimer(this);
    FromHereTimer->setObjectName("FromHereTimer");
    FromHereTimer->setSingleShot(true);
    // Enabled from the start; their ticks arrive once the message loop runs.
    Timer2->start();
    ButtonsHintTimer->start();

    // The focus order of the windowed controls; the info box and the time panel are in it too but
    // never take the focus, so the chain links the others around them.
    QWidget::setTabOrder(MainBox, AlbumBox);
    QWidget::setTabOrder(AlbumBox, TracksList);
    QWidget::setTabOrder(TracksList, TextMemo);
    QWidget::setTabOrder(TextMemo, DM_Button1);
    QWidget::setTabOrder(DM_Button1, DM_Button2);
    QWidget::setTabOrder(DM_Button2, DM_Button3);
    QWidget::setTabOrder(DM_Button3, Memo1);
}

void TForm1::BindEvents() {
    // The chooser's change event: a pick from the list or any edit of its text, never a change
    // the program makes itself.
    connect(MainBox, &QComboBox::activated, this, Guarded([this] { MainBoxChange(); }));
    connect(MainBox->lineEdit(), &QLineEdit::textEdited, this,
            Guarded([this] { MainBoxChange(); }));
    connect(AlbumBox, &QComboBox::activated, this, Guarded([this] { AlbumBoxChange(); }));
    connect(AlbumBox->lineEdit(), &QLineEdit::textEdited, this,
            Guarded([this] { AlbumBoxChange(); }));
    // A click that moves the selection has already been handled when the row changed.
    connect(TracksList, &QListWidget::currentRowChanged, this, Guarded([this] {
                rowChangedByPress_ = QApplication::mouseButtons() != Qt::NoButton;
                TracksListClick();
            }));
    connect(TracksList, &QListWidget::itemClicked, this, Guarded([this] {
                if (!std::exchange(rowChangedByPress_, false))
                    TracksListClick();
            }));
    // As a list box of one selection, the list never loses it: Ctrl+click or Ctrl+Space on the
    // selected row would leave a focus frame that the commands would take for the selection.
    connect(TracksList, &QListWidget::itemSelectionChanged, this, [this] {
        if (TracksList->selectedItems().isEmpty() && TracksList->currentItem() != nullptr)
            TracksList->currentItem()->setSelected(true);
    });
    connect(TracksList, &QListWidget::itemDoubleClicked, this,
            Guarded([this] { Command(StripCommand::Selected); }));
    const std::pair<TDM_Button*, MediaFolder> media[] = {{DM_Button1, MediaFolder::Slides},
                                                         {DM_Button2, MediaFolder::Clips},
                                                         {DM_Button3, MediaFolder::Others}};
    for (const auto& [button, kind] : media)
        connect(button, &TDM_Button::clicked, this,
                Guarded([this, kind = kind] { Render(session_.OpenMedia(kind)); }));
    connect(Timer1, &QTimer::timeout, this, Guarded([this] { Timer1Timer(); }));
    connect(Timer2, &QTimer::timeout, this, Guarded([this] { Timer2Timer(); }));
    connect(ButtonsHintTimer, &QTimer::timeout, this, Guarded([this] { ButtonsHintTimerTimer(); }));
    connect(FromHereTimer, &QTimer::timeout, this,
            Guarded([this] { Render(session_.FromHereDue()); }));
    // Key preview: the window sees every key before the focused control. This one filter also
    // sees the strip's, the lyrics' and the information box's pointer events; a filter of their
    // own as well would run each command twice.
    qApp->installEventFilter(this);
}

void TForm1::FormCreate() {
    Random.seed(static_cast<std::uint32_t>(static_cast<std::int64_t>(clock_.Now() * kMsPerDay)));
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, QColor(255, 255, 0));
    tips.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(tips);
    SetBackground(Panel2, palette().color(QPalette::Window));
    FormResize();
    Render(session_.Start(CoverSizeNow()));
}

void TForm1::ApplyAnchors(int d) {
    // Controls anchored to the bottom edge keep their distance to it; those anchored to top and
    // bottom grow with the window.
    for (QWidget* w : {static_cast<QWidget*>(AlbumImage), static_cast<QWidget*>(ButtonsImage),
                       static_cast<QWidget*>(Panel2), static_cast<QWidget*>(MP3InfoBox)})
        w->move(w->x(), w->y() + d);
    for (QWidget* w : {static_cast<QWidget*>(TextMemo), static_cast<QWidget*>(TracksList)})
        w->resize(w->width(), w->height() + d);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (undoingResize_)
        return;
    int width = event->size().width(), height = event->size().height();
    bool accept = true;
    RunHandler([&] { FormCanResize(width, height, accept); });
    if (!accept || height == acceptedClientHeight_) {
        if (size() != QSize(kClientWidth, acceptedClientHeight_)) {
            undoingResize_ = true;
            resize(kClientWidth, acceptedClientHeight_);
            undoingResize_ = false;
        }
        return;
    }
    const int d = height - acceptedClientHeight_;
    acceptedClientHeight_ = height;
    ApplyAnchors(d);
    RunHandler([this] { FormResize(); });
}

void TForm1::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Canvas = &painter;
    RunHandler([this] { FormPaint(); });
    Canvas = nullptr;
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    RunHandler([&] { FormMouseMove(event->modifiers(), p.x(), p.y()); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    RunHandler([&] { DispatchFilteredEvent(watched, event); });
    // The strip draws nothing and does nothing with the pointer itself: its moves end here
    // rather than reaching the window's own move handling as well.
    if (watched == ButtonsImage && event->type() == QEvent::MouseMove)
        return true;
    return QWidget::eventFilter(watched, event);
}

void TForm1::DispatchFilteredEvent(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        DispatchKey(watched, event);
        break;
    case QEvent::MouseMove:
        DispatchMouseMove(watched, event);
        break;
    case QEvent::MouseButtonRelease:
        if (watched == ButtonsImage) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint p = mouse->position().toPoint();
            ButtonsImageMouseUp(mouse->button(), mouse->modifiers(), p.x(), p.y());
        }
        break;
    default:
        break;
    }
}

void TForm1::DispatchKey(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w == nullptr || w->window() != this)
        return;
    auto* key = static_cast<QKeyEvent*>(event);
    // The event of the Alt key itself carries the state after it.
    Qt::KeyboardModifiers shift = key->modifiers();
    if (key->key() == Qt::Key_Alt)
        shift.setFlag(Qt::AltModifier, event->type() == QEvent::KeyPress);
    session_.AltKey(shift.testFlag(Qt::AltModifier));
    ButtonsImage->AltStateSeen();
    if (watched == TracksList && event->type() == QEvent::KeyPress && IsEnterKey(*key) &&
        !key->isAutoRepeat())
        Command(StripCommand::Selected);
}

void TForm1::DispatchMouseMove(QObject* watched, QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint p = mouse->position().toPoint();
    // Only the controls that forward to the strip: the move reaches the window first, and an
    // empty shift state taken from there would set the hovered button before the strip sees the
    // Alt key.
    if (watched == ButtonsImage)
        ButtonsImageMouseMove(mouse->modifiers(), p.x(), p.y());
    else if (watched == TextMemo->viewport() || watched == MP3InfoBox)
        FormMouseMove(mouse->modifiers(), p.x(), p.y());
}

} // namespace orbalon
