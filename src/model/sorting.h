#pragma once
// Ordering of albums and photos.
//
// Album modes: 0/1 name descending/ascending, 2/3 creator, 4/5 date, 6/7 class.
// Photo modes: 0/1 name descending/ascending, 2/3 file name (the whole path), 4/5 date,
// 6 random. Even modes put the larger key first.
#include <QString>
#include <memory>
#include <vector>

class TAlbum;
class TPhoto;

// Compares the texts after turning ASCII a..z into A..Z, byte by byte as unsigned
// values of their UTF-8 form, a prefix before the longer text. +1 when the first text
// is the smaller, -1 when it is the larger, 0 when equal: the reverse of the usual sign.
int CompareNames(const QString& first, const QString& second);

// Reorder the list by the mode; false, with the list untouched, for a mode without an
// order. Neither touches Index fields.
bool SortAlbumList(std::vector<std::unique_ptr<TAlbum>>& albums, int mode);
bool SortPhotoList(std::vector<std::unique_ptr<TPhoto>>& photos, int mode);

// The quicksort behind every ordering. Items with equal keys end up wherever this
// procedure leaves them, and users see that order, so the procedure is kept exactly.
// compare(a, b) < 0 means a belongs before b.
template <class T, class Compare>
void QuickSortItems(std::vector<T>& items, int left, int right, Compare compare) {
    int i;
    do {
        i = left;
        int j = right;
        auto* pivot = &*items[(left + right) / 2];
        do {
            // The bounds never stop a consistent comparison; they keep an inconsistent
            // one from running off the list.
            while (i < right && compare(&*items[i], pivot) < 0)
                ++i;
            while (j > left && compare(&*items[j], pivot) > 0)
                --j;
            if (i <= j) {
                std::swap(items[i], items[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (left < j)
            QuickSortItems(items, left, j, compare);
        left = i;
    } while (i < right);
}
