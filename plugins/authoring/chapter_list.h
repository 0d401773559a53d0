#pragma once
// The chapter list that the movie creator writes beside a DVD movie (MOVIE.chapters:
// one start time per line, in seconds from the movie's start, ascending, the first 0),
// turned into dvdauthor's -c value. A movie without the list authors as one chapter.
#include <string>

namespace authoring {

// The file the list of a movie is read from.
std::string ChapterFileOf(const std::string& movieFile);

// The -c value ("0.000,19.000,40.000") for the movie, or "" when there is no list or
// it cannot be used; then `note` says why (empty when the file simply is not there).
// A DVD title holds at most 99 chapters: later ones are dropped, and `note` says so.
std::string ChapterArgument(const std::string& movieFile, std::string& note);

} // namespace authoring
