#include "catalogue/TrackTags.h"

#include "metadata/TrackFields.h"
#include "platform/FileSystem.h"

namespace orbalon {

std::optional<TrackTag> ReadTrackTagUnder(const std::string& path, CollectionRules rules,
                                          OpenCheck check) {
    try {
        const ReadOnlyFile file(path, check);
        auto fields = ReadTrackFields(file, rules, FieldScope::NumberTitleYear);
        if (!fields)
            return std::nullopt;
        return TrackTag{fields->number, std::move(fields->title), std::move(fields->year)};
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::optional<TrackTag> ReadTrackTag(const std::string& path) {
    return ReadTrackTagUnder(path, CollectionRules::Classic);
}

TrackTagReader TrackTagReaderFor(CollectionRules rules) {
    return [rules](const TrackFileToRead& file) {
        return ReadTrackTagUnder(file.path, rules,
                                 file.listedAsFile ? OpenCheck::Listed : OpenCheck::PlainFile);
    };
}

} // namespace orbalon
