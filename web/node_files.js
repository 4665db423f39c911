// The node build's files are node's own (NODERAWFS), whose fsync in this Emscripten
// fails on a stream it did not open through its virtual file system: the write itself
// has reached node's file by then, and a test needs no more.
mergeInto(LibraryManager.library, {
  fd_sync: function(fd) { return 0; },
  // Under node there is no page to run another program in: WinExec says so.
  nightfog_page_start: function(commandLine) { return 0; },
});
