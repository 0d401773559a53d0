// The chapter list beside a DVD movie as the authoring library reads it: more photos
// than a title has chapters spread the chapters evenly to the movie's end.
#include "chapter_list.h"
#include "temp_dir.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {

std::string Argument(const TestDir& dir, const QByteArray& list, std::string& note) {
    const std::string movie = dir.File(QStringLiteral("movie.mpg")).toStdString();
    QFile file(QString::fromStdString(authoring::ChapterFileOf(movie)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(list);
    file.close();
    return authoring::ChapterArgument(movie, note);
}

// A list of n photo starts, one every 4.8 s from the cover at 0.
QByteArray PhotoStarts(int n, std::vector<std::string>* times = nullptr) {
    QByteArray list;
    for (int i = 0; i < n; ++i) {
        const std::string t = QString::number(i * 4.8, 'f', 3).toStdString();
        if (times)
            times->push_back(t);
        list += QByteArray::fromStdString(t) + "\n";
    }
    return list;
}

std::vector<std::string> Split(const std::string& argument) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= argument.size()) {
        const std::size_t comma = std::min(argument.find(',', start), argument.size());
        parts.push_back(argument.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

TEST(ChapterList, MoreThan99StartsAreSpreadEvenlyToTheEnd) {
    TestDir dir;
    for (const int n : {100, 150, 1001}) {
        SCOPED_TRACE(n);
        std::vector<std::string> times;
        std::string note;
        const std::vector<std::string> chosen = Split(Argument(dir, PhotoStarts(n, &times), note));
        ASSERT_EQ(chosen.size(), 99u);
        EXPECT_EQ(chosen.front(), "0.000");
        EXPECT_EQ(chosen.back(), times.back()) << "chapter skipping reaches the last photo";
        // Each step between chapters is the same number of photos, give or take one.
        std::vector<std::size_t> at;
        for (const std::string& c : chosen)
            at.push_back(std::size_t(std::find(times.begin(), times.end(), c) - times.begin()));
        const double step = double(n - 1) / 98.0;
        for (std::size_t k = 1; k < at.size(); ++k) {
            EXPECT_GE(double(at[k] - at[k - 1]), std::floor(step)) << k;
            EXPECT_LE(double(at[k] - at[k - 1]), std::ceil(step)) << k;
        }
        EXPECT_NE(note.find("spread evenly"), std::string::npos) << note;
    }
}

TEST(ChapterList, UpTo99StartsAreKeptAsTheyAre) {
    TestDir dir;
    std::vector<std::string> times;
    std::string note;
    EXPECT_EQ(Split(Argument(dir, PhotoStarts(99, &times), note)), times);
    EXPECT_TRUE(note.empty()) << note;
}

} // namespace
