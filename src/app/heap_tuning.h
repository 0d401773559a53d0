#pragma once

// Movie frames are a megabyte or a few each and are made and dropped many times a
// second. Above glibc's default threshold every one of them would be a fresh mmap (page
// faults and zeroing on each frame); kept on the heap they are reused. Called first thing
// in main by every program that makes movies.
void KeepFrameBlocksOnHeap();

// Hands the heap's free pages back to the system, also those between blocks still in use.
// Called as a movie moves on to the next photo: the frames and pictures of the photo
// before are freed by then, and without it the holes they leave add up over a long
// movie. At 1920x1080 the peak was 374 MB after 20 photos, 385 MB after 60 and 399 MB
// after 200; with it 368, 368 and 390 MB (bench/export).
void ReturnFreeHeapPages();
