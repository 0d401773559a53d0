/*
 * Orders album and photo lists by a mode number, or shuffles photos. Each sorting mode picks a key
 * comparison for ascending order. SortBy flips its sign for the even modes and hands it to
 * QuickSortItems, which moves the unique_ptrs themselves. CompareNames has the reverse of the
 * usual sign, so the name keys negate it; dates and classes compare as numbers.
 */
#include "model/sorting.h"
#include "app/random.h"
#include "model/album.h"
#include "model/photo.h"
#include <functional>

namespace {
// Only the bytes a..z change. UTF-8 bytes of non-ASCII characters are 0x80 or above and compare by
// their value.
unsigned char UpperAscii(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

int CompareNumbers(double a, double b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

template <class T>
bool SortBy(std::vector<std::unique_ptr<T>>& items, int mode,
            const std::function<int(const T*, const T*)>& ascending) {
    // The key comparisons answer "a before b" for the ascending order; the descending
    // modes (even numbers) reverse them.
    const bool descending = mode % 2 == 0;
    // For an empty list, right would be -1 and the first pivot read would fall outside the list.
    if (!items.empty()) {
        QuickSortItems(items, 0, int(items.size()) - 1, [&](const T* a, const T* b) {
            const int c = ascending(a, b);
            return descending ? -c : c;
        });
    }
    return true;
}
} // namespace

int CompareNames(const QString& first, const QString& second) {
    const QByteArray a = first.toUtf8();
    const QByteArray b = second.toUtf8();
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char x = UpperAscii(a[i]);
        const unsigned char y = UpperAscii(b[i]);
        if (x != y)
            return x < y ? 1 : -1;
    }
    if (a.size() == b.size())
        return 0;
    // After a common prefix, the shorter text is the smaller: "Ann" against "Anna" gives +1.
    return a.size() < b.size() ? 1 : -1;
}

bool SortAlbumList(std::vector<std::unique_ptr<TAlbum>>& albums, int mode) {
    using Key = std::function<int(const TAlbum*, const TAlbum*)>;
    // CompareNames is +1 when a is the smaller: a belongs first in ascending order, so
    // the plain "a before b" comparison is its negation.
    switch (mode) {
    case 0:
    case 1:
        return SortBy<TAlbum>(albums, mode,
                              Key([](auto a, auto b) { return -CompareNames(a->Name, b->Name); }));
    case 2:
    case 3:
        return SortBy<TAlbum>(albums, mode,
                              Key([](auto a, auto b) { return -CompareNames(a->Creator, b->Creator); }));
    case 4:
    case 5:
        return SortBy<TAlbum>(albums, mode,
                              Key([](auto a, auto b) { return CompareNumbers(a->Date, b->Date); }));
    case 6:
    case 7:
        return SortBy<TAlbum>(albums, mode,
                              Key([](auto a, auto b) { return CompareNumbers(a->Class, b->Class); }));
    default:
        return false;
    }
}

bool SortPhotoList(std::vector<std::unique_ptr<TPhoto>>& photos, int mode) {
    using Key = std::function<int(const TPhoto*, const TPhoto*)>;
    switch (mode) {
    case 0:
    case 1:
        return SortBy<TPhoto>(photos, mode,
                              Key([](auto a, auto b) { return -CompareNames(a->Name, b->Name); }));
    case 2:
    case 3:
        return SortBy<TPhoto>(photos, mode,
                              Key([](auto a, auto b) { return -CompareNames(a->FileName, b->FileName); }));
    case 4:
    case 5:
        return SortBy<TPhoto>(photos, mode,
                              Key([](auto a, auto b) { return CompareNumbers(a->Date, b->Date); }));
    case 6: {
        // Each position in turn takes a photo drawn uniformly from those not yet placed.
        std::vector<std::unique_ptr<TPhoto>> pool = std::move(photos);
        photos.clear();
        while (!pool.empty()) {
            // The draw is used as an index into the pool, which loses one photo each round. Each
            // unique_ptr is moved, never copied.
            const int j = ProgramRandom(int(pool.size()));
            photos.push_back(std::move(pool[j]));
            pool.erase(pool.begin() + j);
        }
        return true;
    }
    // Photos have no mode 7, so it returns false like any unknown mode, and the list stays as it
    // was.
    default:
        return false;
    }
}
