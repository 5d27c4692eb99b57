#pragma once

// Gives the pages of freed memory back to the system. glibc keeps freed arena pages for the next
// allocation, so a process that once drew large pictures stays large until asked.
namespace HeapTrim {

void trim();

// From now on a block of a large picture's size is mapped on its own and given back as soon as it
// is freed, instead of glibc raising its threshold and carving such blocks from the heap, where
// one small block still in use keeps the pages of all freed around it.
void returnLargeBlocksAtOnce();

} // namespace HeapTrim
