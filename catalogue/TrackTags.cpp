/*
 * Reads a track's number, title and year straight into the tag it returns, giving nothing both
 * when no tag is found and when the file fails with a FileError.
 */
#include "catalogue/TrackTags.h"

#include "metadata/TrackFields.h"
#include "platform/FileSystem.h"

#include <utility>

namespace orbalon {

std::optional<TrackTag> ReadTrackTagUnder(std::string path, CollectionRules rules,
                                          OpenCheck check) {
    // Filled where it is returned: each text is decoded into its place in the tag.
    std::optional<TrackTag> tag(std::in_place);
    try {
        const ReadOnlyFile file(std::move(path), check);
        if (!ReadTrackFieldsInto(file, rules,
                                 {&tag->number, &tag->title, nullptr, nullptr, &tag->year}))
            tag.reset();
        return tag;
    } catch (const FileError&) {
        // The error may come after some fields were filled, so the tag is emptied rather than
        // returned half-read.
        tag.reset();
        return tag;
    }
}

std::optional<TrackTag> ReadTrackTag(const std::string& path) {
    return ReadTrackTagUnder(path, CollectionRules::Classic);
}

TrackTagReader TrackTagReaderFor(CollectionRules rules) {
    // The rules are captured by value, so the reader can outlive this call.
    return [rules](TrackFileToRead file) {
        const OpenCheck check = file.listedAsFile ? OpenCheck::Listed : OpenCheck::PlainFile;
        return ReadTrackTagUnder(std::move(file.path), rules, check);
    };
}

} // namespace orbalon
