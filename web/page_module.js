// One program's side of a run in the page (joined to the module's script, one instance
// for each program the page runs): its profile folder, restored from the page's store
// and written back to it as each file is replaced, and the fonts, written into its file
// system when the page has them. The page (page.js) gives Module: store, fonts (a
// promise of name -> bytes), and what it wants told.
(function() {
  var CONFIG = '/config';          // XDG_CONFIG_HOME of the run: the Windows directory lies in it
  var FONTS = '/usr/share/unifont';
  var STORE = 'nightfog:';         // the store's keys: STORE + the file's path
  var ENOSPC = 51;
  var store = Module['store'];

  // Profile files are code page 932 bytes: the store keeps them one byte a character.
  function latin1(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 4096) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
    }
    return text;
  }

  function restoreProfile() {
    ENV['XDG_CONFIG_HOME'] = CONFIG;
    FS.mkdirTree(CONFIG);
    store.keys().forEach(function(key) {
      if (key.indexOf(STORE + CONFIG + '/') !== 0) return;
      var path = key.substring(STORE.length);
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      var text = store.get(key), bytes = new Uint8Array(text.length);
      for (var k = 0; k < text.length; ++k) bytes[k] = text.charCodeAt(k) & 255;
      FS.writeFile(path, bytes);
    });
  }

  // A profile file is replaced by a rename: the store takes it then, so that a store
  // that is full fails the write as a full disk does, and the program says so.
  function keepReplacedFiles() {
    var rename = FS.rename;
    FS.rename = function(from, to) {
      if (to.indexOf(CONFIG + '/') === 0 && FS.isFile(FS.stat(from).mode)) {
        try {
          store.set(STORE + to, latin1(FS.readFile(from)));
        } catch (e) {
          throw new FS.ErrnoError(ENOSPC);
        }
      }
      return rename.apply(FS, arguments);
    };
  }

  // The page's store, read again: what another program wrote while this one waited.
  Module['takeStoredProfile'] = function() {
    try { restoreProfile(); } catch (e) { /* the folder stays as it was */ }
  };

  // The fonts: the first text waits for them (nightfog_page_wait_fonts), nothing else.
  function takeFonts() {
    FS.mkdirTree(FONTS);
    Module['fontsWritten'] = Module['fonts'].then(function(files) {
      Object.keys(files).forEach(function(name) { FS.writeFile(FONTS + '/' + name, files[name]); });
    }, function() { /* the program says the files are missing */ }).then(function() {
      Module['fontsLoaded'] = true;
    });
  }

  Module['preRun'] = [restoreProfile, keepReplacedFiles, takeFonts];
})();
