#pragma once

// The ID3v1 and ID3v1.1 tag: the 128-byte block at the very end of an MP3 file. The setters edit
// the values in memory only and raise TagModified; nothing is ever written back to a file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbalon {

class ReadOnlyFile;

class Tmp3Tag {
public:
    static constexpr std::int32_t kBlockSize = 128;

    Tmp3Tag();

    // Reads the tag at the end of the named file. Throws FileError when the file cannot be opened
    // (before any property changes) or the block cannot be read.
    void LoadFromFile(const std::string& fileName);
    // Reads the tag of the part of file that begins at position and ends size bytes later.
    // Throws FileError on a short or failed read, after the texts were cleared.
    void LoadFromStream(const ReadOnlyFile& file, std::uint64_t position, std::int64_t size);
    // Decodes a block already in memory; size is its length (a tag needs kBlockSize bytes).
    void ParseTagBlock(const std::uint8_t* block, std::int32_t size);

    bool TagPresent() const { return tagPresent_; }
    void SetTagPresent(bool present) { tagPresent_ = present; }
    bool TagModified() const { return tagModified_; }
    // True: ID3v1.0 layout (30-character comment); false: ID3v1.1 (28 characters and a track).
    bool v1Tag() const { return v1Tag_; }
    void Setv1Tag(bool v1);

    const std::string& Title() const { return title_; }
    void SetTitle(std::string_view title) { SetText(title_, title, kTextWidth); }
    const std::string& Artist() const { return artist_; }
    void SetArtist(std::string_view artist) { SetText(artist_, artist, kTextWidth); }
    const std::string& Year() const { return year_; }
    void SetYear(std::string_view year) { SetText(year_, year, kYearWidth); }
    const std::string& Album() const { return album_; }
    void SetAlbum(std::string_view album) { SetText(album_, album, kTextWidth); }
    const std::string& Comment() const { return comment_; }
    void SetComment(std::string_view comment);

    // 0 = no track number. Setting a different value chooses the layout: v1Tag = (track == 0).
    std::int32_t Track() const { return track_; }
    void SetTrack(std::int32_t track);
    // A position in Genres; -1 after Genre was set to a name that is not in the list.
    std::int32_t GenreID() const { return genreId_; }
    // Throws std::out_of_range when id is not a position of Genres.
    void SetGenreID(std::int32_t id);
    const std::string& Genre() const { return genre_; }
    // Stores the text as given; GenreID becomes the first entry equal to it regardless of case.
    void SetGenre(std::string_view genre);

    const std::vector<std::string>& Genres() const { return genres_; }
    const std::string& About() const { return about_; }

private:
    static constexpr std::int32_t kTextWidth = 30;
    static constexpr std::int32_t kYearWidth = 4;
    static constexpr std::int32_t kShortCommentWidth = 28;

    void ClearFields();
    void SetText(std::string& field, std::string_view value, std::int32_t width);
    std::string GenreAt(std::int32_t id) const;

    std::string about_;
    bool tagModified_ = false;
    bool tagPresent_ = false;
    bool v1Tag_ = false;
    std::int32_t track_ = 0;
    std::int32_t genreId_ = 0;
    std::string artist_, title_, album_, year_, comment_;
    std::string genre_;
    std::vector<std::string> genres_;
};

} // namespace orbalon
