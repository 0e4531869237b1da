#pragma once

// The program-wide settings record, read once at start-up from config.ini and the registry.

#include "platform/ProgramDir.h"
#include "util/CollectionRules.h"

#include <string>

namespace orbalon {

class IniFile;
class Registry;

struct SettingsRecord {
    std::string MainDir;
    std::string MusicDir;
    bool MusicNamed = false; // config.ini names MUSIC (else MusicDir is its default)
    std::string WinAmpExe;
    std::string TextsDir;
    std::string ImagesDir;
    std::string VideoDir;
    std::string OthersDir;
    bool ShowMP3Info = false;
    bool CloseWinAmpOnExit = false; // stored in the option key when it is created; never set
    CollectionRules Rules = CollectionRules::Classic;
};

// What config.ini holds beside the record itself.
struct ConfigValues {
    std::string Title;
    bool CloseWinAmpOnExit = false; // goes to the player control directly
};

inline constexpr const char* kOptionKey = "Software\\Vantrel\\Orbalon";
inline constexpr const char* kWinAmpMissingMessage = "WinAmp не обнаружен!";

// The keys of config.ini in their order, with their defaults; MAIN's default and a collection
// named for this run come from folders, and so does CLASSIC's: the classic rules in a portable
// program folder, the desktop rules in the installed one. A "\" in the folder settings is read
// as "/".
ConfigValues ReadConfig(const IniFile& ini, const ProgramFolders& folders,
                        SettingsRecord& settings);

// Where the program looks for the player, as the original platform's locations stand here.
struct PlayerLocations {
    std::string ExeDir;          // the executable's folder, with a trailing "/"
    std::string InstalledPlayer; // the build's installed bin/orbalon-player
};

// Settles ShowMP3Info against the option key when it exists and replaces WinAmpExe with the
// first candidate that exists. Returns false when no candidate exists (the caller then tells the
// user). A registry that cannot be read leaves the config.ini values in force. Writes nothing.
bool LocateWinAmp(const Registry& registry, const PlayerLocations& where, SettingsRecord& settings);

// The first run: creates the option key with the settings' two options when it does not exist
// yet. False when it exists or cannot be written (the settings stay in force either way).
bool WriteFirstRunOptions(Registry& registry, const SettingsRecord& settings);

// Everything start-up reads, read in one step from the program folders: config.ini, the option
// file and the player's place. Nothing is written.
struct Configuration {
    SettingsRecord settings;
    ConfigValues values;
    bool playerFound = false;
};
Configuration ReadConfiguration(const ProgramFolders& folders, const PlayerLocations& where);

} // namespace orbalon
