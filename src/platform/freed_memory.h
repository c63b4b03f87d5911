#pragma once

// Hands the memory the program has freed back to the system. The C library
// keeps freed blocks for reuse, so a large piece of work that is over would
// otherwise go on counting in the program's resident memory.
void returnFreedMemoryToSystem();
