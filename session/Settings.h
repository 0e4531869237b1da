#pragma once

// The program-wide settings record, read once at start-up from config.ini and the registry.

#include "platform/ProgramDir.h"

#include <string>

namespace orbalon {

class IniFile;
class Registry;

struct SettingsRecord {
    std::string MainDir;
    std::string ArtistDir; // current artist's folder, no trailing "/"
    std::string MusicDir;
    std::string AlbumDir; // current album's folder, with a trailing "/"
    std::string WinAmpExe;
    std::string TextsDir;
    std::string ImagesDir;
    std::string VideoDir;
    std::string OthersDir;
    bool ShowMP3Info = false;
    bool CloseWinAmpOnExit = false; // stored in the option key when it is created; never set
};

// What config.ini holds beside the record itself.
struct ConfigValues {
    std::string Title;
    bool CloseWinAmpOnExit = false; // goes to the player control directly
};

inline constexpr const char* kOptionKey = "Software\\Vantrel\\Orbalon";
inline constexpr const char* kWinAmpMissingMessage = "WinAmp не обнаружен!";

// The ten keys of config.ini in their order, with their defaults; MAIN's default and a collection
// named for this run come from folders. A "\" in the folder settings is read as "/".
ConfigValues ReadConfig(const IniFile& ini, const ProgramFolders& folders,
                        SettingsRecord& settings);

// Where the program looks for the player, as the original platform's locations stand here.
struct PlayerLocations {
    std::string ExeDir;          // the executable's folder, with a trailing "/"
    std::string InstalledPlayer; // the build's installed bin/orbalon-player
};

// Settles ShowMP3Info against the option key (creating it on the first run) and replaces
// WinAmpExe with the first candidate that exists. Returns false when no candidate exists (the
// caller then tells the user). A registry that cannot be read or written leaves the config.ini
// values in force.
bool LocateWinAmp(Registry& registry, const PlayerLocations& where, SettingsRecord& settings);

} // namespace orbalon
