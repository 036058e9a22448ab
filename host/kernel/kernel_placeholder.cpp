// Replaced by the kernel library sources.
