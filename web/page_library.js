// What the program asks of the page beyond its canvas: another program started beside
// it (WinExec), and the fonts, which the first text waits for.
mergeInto(LibraryManager.library, {
  nightfog_page_start: function(commandLine) {
    var start = Module['startProgram'];
    return start && start(UTF8ToString(commandLine)) ? 1 : 0;
  },

  // The screen's windows for the page's accessible tree: asked for, then given as JSON.
  nightfog_page_tree_wanted: function() { return Module['treeWanted'] ? 1 : 0; },
  nightfog_page_take_tree: function(json) {
    Module['treeWanted'] = false;
    if (Module['onWindowTree']) Module['onWindowTree'](UTF8ToString(json));
  },

  nightfog_page_wait_fonts: function() {
    // Once here and again when resumed: the second time only ends the sleep.
    if (Asyncify.state === Asyncify.State.Normal && Module['fontsLoaded']) return;
    Asyncify.handleSleep(function(wakeUp) {
      Module['fontsWritten'].then(function() {
        try {
          wakeUp();
        } catch (e) {
          if (!(e instanceof ExitStatus)) throw e;  // the run ended: the page knows
        }
      });
    });
  },
});
