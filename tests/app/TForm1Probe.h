#pragma once

// The window tests' view of the main window: the controls and records they look at, and the
// handlers they run as the events would. The window grants it access; the program never uses it.

#include "app/Main.h"
#include "playback/WinAmp.h"

#include <QComboBox>
#include <optional>
#include <string>

namespace orbalon {

class TForm1Probe {
public:
    explicit TForm1Probe(TForm1& form)
        : window(form), AlbumImage(form.AlbumImage), YearLabel(form.YearLabel),
          ButtonsImage(form.ButtonsImage), Bevel1(form.Bevel1), TextMemo(form.TextMemo),
          TracksList(form.TracksList), Panel2(form.Panel2), Label1(form.Label1),
          MP3InfoBox(form.MP3InfoBox), TrackNameLabel(form.TrackNameLabel),
          TrackNumberLabel(form.TrackNumberLabel), MPEGverLabel(form.MPEGverLabel),
          FrequencyLabel(form.FrequencyLabel), BitRateLabel(form.BitRateLabel),
          LayerLabel(form.LayerLabel), MainBox(form.MainBox), AlbumBox(form.AlbumBox),
          DM_Button1(form.DM_Button1), DM_Button2(form.DM_Button2), DM_Button3(form.DM_Button3),
          Timer1(form.Timer1), Timer2(form.Timer2), ButtonsHintTimer(form.ButtonsHintTimer),
          WinAmp(*form.WinAmp), TIni(form.TIni), AddMode(form.Play.AddMode),
          QueueCheckedOnly(form.Queue.QueueCheckedOnly), QueueAppend(form.Queue.QueueAppend),
          HoverIndex(form.Strip.HoverIndex), HintShown(form.Strip.HintShown),
          StripHint(form.StripHint) {}

    TForm1& window;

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

    SettingsRecord& TIni;
    bool& AddMode;
    bool& QueueCheckedOnly;
    const bool& QueueAppend;
    const std::uint8_t& HoverIndex;
    const bool& HintShown;
    const QString& StripHint;

    void MainBoxChange() { window.MainBoxChange(); }
    void AlbumBoxChange() { window.AlbumBoxChange(); }
    void PlayActionExecute() { window.PlayActionExecute(); }
    void SpeedButton2Click() { window.SpeedButton2Click(); }
    void SpeedButton3Click() { window.SpeedButton3Click(); }
    void SPeedButton4Click() { window.SPeedButton4Click(); }
    void SPeedButton5Click() { window.SPeedButton5Click(); }
    void SPeedButton6Click() { window.SPeedButton6Click(); }
    void SPeedButton7Click() { window.SPeedButton7Click(); }
    bool WinAmpFound() { return window.WinAmpFound(); }
    void Timer1Timer() { window.Timer1Timer(); }
    void Timer2Timer() { window.Timer2Timer(); }
    void ButtonsHintTimerTimer() { window.ButtonsHintTimerTimer(); }
    void ButtonsImageMouseMove(Qt::KeyboardModifiers shift, int x, int y) {
        window.ButtonsImageMouseMove(shift, x, y);
    }
    void Button2Click() { window.Button2Click(); }
    void AddToWinAmp(const std::string& fileName) { window.AddToWinAmp(fileName); }
    void PlayAlbumPlaylist(const std::string& path) { window.PlayAlbumPlaylist(path); }
    std::optional<std::string> TrackPath(int index) const { return window.TrackPath(index); }
};

} // namespace orbalon
