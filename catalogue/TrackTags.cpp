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
        // Built where it is returned: each text moves once, from the fields into the tag.
        std::optional<TrackTag> tag(std::in_place);
        tag->number = fields->number;
        tag->title = std::move(fields->title);
        tag->year = std::move(fields->year);
        return tag;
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
