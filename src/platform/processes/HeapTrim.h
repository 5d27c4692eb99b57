#pragma once

// Gives the pages of freed memory back to the system. glibc keeps freed arena pages for the next
// allocation, so a process that once drew large pictures stays large until asked.
namespace HeapTrim {

void trim();

// From now on a block of a photo's size is mapped on its own and given back as soon as it is
// freed, instead of glibc raising its threshold and carving such blocks from the heap, where one
// small block still in use keeps the pages of all freed around it. Blocks of a frame's size stay
// on the heap, and so does a frame's worth of freed space at its top, so turning doors neither
// map nor fault in fresh pages for each frame.
void returnLargeBlocksAtOnce();

} // namespace HeapTrim
