#pragma once
// The chapter list that the movie creator writes beside a DVD movie (MOVIE.chapters:
// one start time per line, in seconds from the movie's start, ascending, the first 0),
// turned into dvdauthor's -c value. A movie without the list authors as one chapter.
#include <string>
#include <vector>

namespace authoring {

// The file the list of a movie is read from.
std::string ChapterFileOf(const std::string& movieFile);

// The -c value ("0.000,19.000,40.000") for the movie, or "" when there is no list or
// it cannot be used; then `note` says why (empty when the file simply is not there).
// A DVD title holds at most 99 chapters: a longer list is spread evenly over the movie
// (SpreadEvenly), so that skipping from chapter to chapter reaches its end, and `note`
// says so.
std::string ChapterArgument(const std::string& movieFile, std::string& note);

// `count` of the entries, evenly spread: the first, the last, and equal steps between.
std::vector<std::string> SpreadEvenly(const std::vector<std::string>& times, std::size_t count);

} // namespace authoring
