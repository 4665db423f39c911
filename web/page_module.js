// The page's side of the run (joined to the module's script): the command line from
// ?args=, the fonts, the profile folder kept in localStorage, and the exit status.
(function() {
  var CONFIG = '/config';          // XDG_CONFIG_HOME of the run: the Windows directory lies in it
  var FONTS = '/usr/share/unifont';
  var STORE = 'nightfog:';         // localStorage keys: STORE + the file's path
  // One file has the glyphs the layer finds in its two font files (scripts/web-fonts): it
  // stands as the first, which is looked in first, and the second is empty.
  var FONT_FILE = 'fonts/glyphs.hex.gz', FONT_FILES = ['unifont_jp.hex', 'unifont.hex'];

  var query = new URLSearchParams(location.search);
  var words = query.has('args') ? query.get('args').split(' ').filter(function(w) { return w; }) : ['/s'];
  Module['arguments'] = words;
  Module['thisProgram'] = 'nightfog';  // the name the program's messages give
  Module['canvas'] = document.getElementById('screen');

  function say(text) {
    var status = document.getElementById('status');
    if (status) status.textContent = text;
  }
  function report(text) {
    var out = document.getElementById('output');
    if (out) out.textContent += text + '\n';
  }
  Module['print'] = function(text) { console.log(text); report(text); };
  Module['printErr'] = function(text) { console.warn(text); report(text); };

  function restoreProfile() {
    ENV['XDG_CONFIG_HOME'] = CONFIG;
    FS.mkdirTree(CONFIG);
    for (var i = 0; i < localStorage.length; ++i) {
      var key = localStorage.key(i);
      if (key.indexOf(STORE + CONFIG + '/') !== 0) continue;
      var path = key.substring(STORE.length);
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      var text = localStorage.getItem(key), bytes = new Uint8Array(text.length);
      for (var k = 0; k < text.length; ++k) bytes[k] = text.charCodeAt(k) & 255;
      FS.writeFile(path, bytes);
    }
  }

  // Profile files are code page 932 bytes: the store keeps them one byte a character.
  function latin1(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 4096) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
    }
    return text;
  }

  // Every file under the profile folder, back into localStorage.
  function keepProfile() {
    var walk = function(dir) {
      FS.readdir(dir).forEach(function(name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name, mode = FS.stat(path).mode;
        if (FS.isDir(mode)) walk(path);
        else if (FS.isFile(mode)) localStorage.setItem(STORE + path, latin1(FS.readFile(path)));
      });
    };
    try { walk(CONFIG); } catch (e) { console.warn('profile not kept: ' + e); }
  }

  function loadFonts() {
    addRunDependency('fonts');
    FS.mkdirTree(FONTS);
    fetch(FONT_FILE).then(function(response) {
      if (!response.ok) throw new Error(FONT_FILE + ': ' + response.status);
      return new Response(response.body.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
    }).then(function(data) {
      FS.writeFile(FONTS + '/' + FONT_FILES[0], new Uint8Array(data));
      FS.writeFile(FONTS + '/' + FONT_FILES[1], new Uint8Array(0));
    }).catch(function(e) { report('the fonts could not be loaded: ' + e); })
      .then(function() { removeRunDependency('fonts'); });
  }

  Module['preRun'] = [restoreProfile, loadFonts];
  var presents = 0;
  Module['onPresent'] = function() {
    document.body.dataset.presents = String(++presents);
    if (!document.body.dataset.firstFrameMs) {
      document.body.dataset.firstFrameMs = String(Math.round(performance.now()));
    }
  };
  Module['onExit'] = function(status) {
    keepProfile();
    document.body.dataset.exitStatus = String(status);
    say('The program ended with status ' + status + '.');
  };
  Module['onAbort'] = function(what) {
    document.body.dataset.exitStatus = 'abort';
    say('The program stopped: ' + what);
  };
  // A page left while the program runs keeps what it wrote so far; after the end the
  // profile was kept already, and the store may since hold another run's.
  window.addEventListener('beforeunload', function() {
    if (document.body.dataset.exitStatus === undefined) keepProfile();
  });
})();
