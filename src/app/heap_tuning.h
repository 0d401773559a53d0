#pragma once

// Movie frames are a megabyte or a few each and are made and dropped many times a
// second. Above glibc's default threshold every one of them would be a fresh mmap (page
// faults and zeroing on each frame); kept on the heap they are reused. Called first thing
// in main by every program that makes movies.
void KeepFrameBlocksOnHeap();
