// The page as a desktop: it opens the Desktop dialog (nightfog-desktop), or the command
// line of ?args=, runs what the Desktop starts (Test, Setup) over it, starts the saver
// after the Delay without input as Windows does, and comes back to the Desktop when a
// run ends. Each program is an instance of the module (nightfog.js) on a canvas of its
// own; the profile files they share are kept in the page's store (localStorage).
(function() {
  'use strict';
  var DESKTOP = 'nightfog-desktop';
  var SAVER = 'nightfog';
  // One file has the glyphs the layer finds in its two font files (scripts/web-fonts): it
  // stands as the first, which is looked in first, and the second is empty.
  var FONT_FILE = 'fonts/glyphs.hex.gz', FONT_FILES = ['unifont_jp.hex', 'unifont.hex'];
  var STORE = 'nightfog:';
  var body = document.body;
  var status = document.getElementById('status');
  var output = document.getElementById('output');
  var running = [];        // the programs on the page, the front one last
  var ends = 0;

  function say(text, action) {
    status.textContent = text;
    if (action) {
      var button = document.createElement('button');
      button.textContent = action.label;
      button.addEventListener('click', action.run);
      status.appendChild(button);
    }
  }
  function fail(text) {
    body.dataset.failure = text;
    say(text);
  }

  // Served from a file the browser will not let the page fetch its own parts.
  if (location.protocol === 'file:') {
    fail('This page cannot run from a file: serve its folder, for instance with scripts/web, ' +
         'and open the address it prints.');
    return;
  }
  if (typeof NightfogProgram !== 'function') {
    fail('nightfog.js could not be loaded: the page is incomplete (build it with scripts/build web).');
    return;
  }

  // localStorage, or a store in memory where the browser keeps no site data.
  var store = (function() {
    try {
      var local = window.localStorage;
      local.getItem(STORE);
      return {
        kept: true,
        keys: function() { return Object.keys(local); },
        get: function(key) { return local.getItem(key); },
        set: function(key, value) { local.setItem(key, value); },
      };
    } catch (e) {
      var memory = {};
      return {
        kept: false,
        keys: function() { return Object.keys(memory); },
        get: function(key) { return memory[key]; },
        set: function(key, value) { memory[key] = String(value); },
      };
    }
  })();
  body.dataset.storage = store.kept ? 'kept' : 'memory';

  var reducedMotion = window.matchMedia && matchMedia('(prefers-reduced-motion: reduce)').matches;

  // The module and the fonts come over the network once, side by side; each program
  // is a new instance of the compiled module.
  function fetched(name, progress) {
    return fetch(name).then(function(response) {
      if (!response.ok) throw new Error(name + ' is missing on the server (' + response.status + ' ' + response.statusText + ')');
      var size = parseInt(response.headers.get('Content-Length'), 10);
      if (!progress || !size || !response.body) return response.arrayBuffer();
      // Read as it comes, to say how far it is.
      var reader = response.body.getReader(), parts = [], got = 0;
      var next = function() {
        return reader.read().then(function(step) {
          if (step.done) return new Blob(parts).arrayBuffer();
          parts.push(step.value);
          got += step.value.byteLength;
          progress(Math.min(100, Math.floor(got * 100 / size)));
          return next();
        }, function(e) {
          throw new Error(name + ' was cut off on its way (' + e.message + '): load the page again');
        });
      };
      return next();
    }, function() {
      throw new Error(name + ' could not be fetched: the server does not answer');
    });
  }
  var compiled = fetched('nightfog.wasm', function(percent) {
    if (!body.dataset.failure) say('Loading nightfog… ' + percent + '%');
  }).then(function(bytes) {
    return WebAssembly.compile(bytes).catch(function(e) {
      throw new Error('nightfog.wasm is damaged (' + bytes.byteLength + ' bytes; ' + e.message + '): build the page again');
    });
  });
  // The fonts after the module: a saver's first frame needs no text, only dialogs do.
  var fonts = compiled.then(function() { return fetched(FONT_FILE); }).then(function(data) {
    return new Response(new Blob([data]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  }).then(function(data) {
    var files = {};
    files[FONT_FILES[0]] = new Uint8Array(data);
    files[FONT_FILES[1]] = new Uint8Array(0);
    body.dataset.fontsMs = String(Math.round(performance.now()));
    return files;
  });
  fonts.catch(function(e) {
    if (!body.dataset.failure) say('The fonts could not be loaded: ' + e.message + '. Text will not show.');
  });

  // --- Idle: the saver after win.ini's ScreenSaveTimeOut without input on the page.
  var lastInput = performance.now();
  ['keydown', 'pointermove', 'pointerdown', 'wheel', 'touchstart'].forEach(function(type) {
    window.addEventListener(type, function() { lastInput = performance.now(); }, {capture: true, passive: true});
  });
  function winIni() {
    var key = store.keys().filter(function(k) { return /\/win\.ini$/i.test(k); })[0];
    var text = key ? store.get(key) : '', section = '', found = {};
    text.split(/\r?\n/).forEach(function(line) {
      var s = /^\s*\[([^\]]*)\]/.exec(line);
      if (s) { section = s[1].trim().toLowerCase(); return; }
      var kv = /^\s*([^=;]+?)\s*=\s*(.*?)\s*$/.exec(line);
      if (kv && section === 'windows') found[kv[1].toLowerCase()] = kv[2];
    });
    return found;
  }
  function idleDelayMs() {
    var ini = winIni();
    if (ini.screensaveactive !== undefined && parseInt(ini.screensaveactive, 10) === 0) return 0;
    var seconds = parseInt(ini.screensavetimeout, 10);
    return (isNaN(seconds) ? 120 : seconds) * 1000;
  }
  setInterval(function() {
    var front = running[running.length - 1];
    if (!front || front.program !== DESKTOP || document.hidden) return;
    var delay = reducedMotion ? 0 : idleDelayMs();
    // What the timer last saw, for whoever looks at the page.
    body.dataset.idle = reducedMotion ? 'off: reduced motion' : delay > 0 ? delay / 1000 + ' s' : 'off';
    if (delay > 0 && performance.now() - lastInput >= delay) {
      lastInput = performance.now();
      start(SAVER, ['/s'], {over: true});
    }
  }, 500);

  // --- What a screen reader gets: the front program's windows, as USER has them.
  var tree = document.getElementById('screen-tree');
  var BUTTON_ROLES = {0: 'button', 1: 'button', 2: 'checkbox', 3: 'checkbox', 4: 'radio', 7: 'group', 9: 'radio'};
  function plain(text) { return text.replace(/&(&?)/g, '$1'); }
  // A program that presented a frame gives its windows as it next waits (the page never
  // asks while it sleeps); the tree is made again only when they changed.
  var mirrored = {run: null, json: ''};
  function mirror(front, json) {
    if (mirrored.run === front && mirrored.json === json) return;
    mirrored = {run: front, json: json};
    var windows = [];
    try { windows = JSON.parse(json); } catch (e) { windows = []; }
    var canvas = front ? front.canvas : null, box = canvas ? canvas.getBoundingClientRect() : null;
    var scale = box && canvas.width ? box.width / canvas.width : 1;
    var focused = null;
    var place = function(el, w) {
      el.style.left = (box.left + w.x * scale) + 'px';
      el.style.top = (box.top + w.y * scale) + 'px';
      el.style.width = (w.w * scale) + 'px';
      el.style.height = (w.h * scale) + 'px';
    };
    var make = function(w, label) {
      var cls = w.class.toUpperCase(), el;
      var text = plain(w.text);
      if (cls === 'BUTTON') {
        var role = BUTTON_ROLES[w.style & 15] || 'button';
        el = document.createElement('div');
        el.setAttribute('role', role);
        el.setAttribute('aria-label', text);
        if (role === 'checkbox' || role === 'radio') el.setAttribute('aria-checked', w.checked ? 'true' : 'false');
      } else if (cls === 'EDIT') {
        // Read-only to the page: what is typed goes to the program, which shows it here.
        el = document.createElement('input');
        el.readOnly = true;
        el.value = w.text;
        if (label) el.setAttribute('aria-label', label);
      } else if (cls === 'STATIC') {
        el = document.createElement('div');
        el.textContent = text;
      } else {
        el = document.createElement('div');
        el.setAttribute('role', w.text ? 'dialog' : 'group');
        if (w.text) el.setAttribute('aria-label', text);
      }
      if (!w.enabled) el.setAttribute('aria-disabled', 'true');
      if (el.getAttribute('role') && el.getAttribute('role') !== 'group' && el.getAttribute('role') !== 'dialog') {
        el.tabIndex = -1;
        // A screen reader's press is a click where the control is.
        el.addEventListener('click', function() {
          var r = el.getBoundingClientRect(), at = {clientX: r.left + r.width / 2, clientY: r.top + r.height / 2, button: 0, bubbles: true};
          canvas.dispatchEvent(new MouseEvent('mousedown', at));
          canvas.dispatchEvent(new MouseEvent('mouseup', at));
        });
      }
      if (w.focused) focused = el;
      place(el, w);
      var previous = '';
      w.children.forEach(function(child) {
        el.appendChild(make(child, previous));
        previous = child.class.toUpperCase() === 'STATIC' ? plain(child.text).replace(/:$/, '') : '';
      });
      return el;
    };
    tree.textContent = '';
    if (box) windows.forEach(function(w) { tree.appendChild(make(w, '')); });
    var active = document.activeElement;
    if (focused && (active === body || active === canvas || tree.contains(active) || !active)) focused.focus({preventScroll: true});
  }

  // --- The programs.
  function wordsOf(commandLine) { return commandLine.split(' ').filter(function(w) { return w; }); }
  function isSaverRun(words) { return words.some(function(w) { return /^[-/]?s$/i.test(w); }); }

  function frontCanvas() {
    running.forEach(function(r, i) {
      var front = i === running.length - 1;
      r.module['front'] = front;
      if (front) r.canvas.id = 'screen'; else r.canvas.removeAttribute('id');
      r.canvas.setAttribute('aria-hidden', front ? 'false' : 'true');
    });
  }

  // Runs program with words; over: on a canvas of its own above the one in front.
  function start(program, words, how) {
    how = how || {};
    var canvas = document.getElementById('screen');
    if (how.over) {
      canvas = document.createElement('canvas');
      canvas.className = 'over';
      canvas.tabIndex = 0;
      canvas.setAttribute('role', 'application');
      canvas.setAttribute('aria-label', 'nightfog: the screen saver');
      body.appendChild(canvas);
      say('');
      // Full screen asks for the click that started it; refused, the page is the screen.
      if (how.fullScreen && document.documentElement.requestFullscreen && !document.fullscreenElement) {
        document.documentElement.requestFullscreen().catch(function() {});
      }
    }
    var run = {program: program, words: words, canvas: canvas, printed: '', how: how};
    var module = run.module = {
      arguments: words,
      thisProgram: program,
      canvas: canvas,
      store: store,
      fonts: fonts,
      front: true,
      print: function(text) { run.printed += text + '\n'; },
      printErr: function(text) { run.printed += text + '\n'; },
      instantiateWasm: function(imports, receive) {
        compiled.then(function(wasm) { return WebAssembly.instantiate(wasm, imports); })
          .then(function(instance) { receive(instance); });
        return {};
      },
      startProgram: function(commandLine) {
        var w = wordsOf(commandLine);
        if (!w.length || w[0].replace(/\.exe$/i, '').toLowerCase() !== SAVER) return false;
        // The other program reads what this one wrote: the store has it already.
        start(SAVER, w.slice(1), {over: true, fullScreen: isSaverRun(w.slice(1))});
        return true;
      },
      onPresent: function() {
        body.dataset.presents = String((parseInt(body.dataset.presents || '0', 10)) + 1);
        if (!body.dataset.firstFrameMs) body.dataset.firstFrameMs = String(Math.round(performance.now()));
        if (status.dataset.loading) { delete status.dataset.loading; say(run.note || ''); }
        module['treeWanted'] = true;
      },
      onWindowTree: function(json) {
        run.tree = json;
        if (module['front']) mirror(run, json);
      },
      onExit: function(code) { setTimeout(function() { ended(run, code); }, 0); },
      onAbort: function(what) { setTimeout(function() { ended(run, 'abort', what); }, 0); },
    };
    running.push(run);
    frontCanvas();
    body.dataset.running = program;
    NightfogProgram(module);
    return run;
  }

  // What a run's end means, in plain words: the program's own complaint where it made one.
  function endText(run, code, what) {
    if (code === 'abort') return 'The program stopped on an internal error' + (what ? ' (' + what + ')' : '') + '.';
    var prefix = run.program + ': ';
    var said = run.printed.split('\n').filter(function(l) { return l.indexOf(prefix) === 0; })[0];
    said = said ? said.substring(prefix.length).replace(/\.$/, '') : '';
    var meaning = {
      2: 'it was not started',
      3: 'it could not go on',
      4: 'an output could not be written',
    }[code];
    if (!meaning) return 'The run ended with status ' + code + '.';
    return 'The run ended with status ' + code + ', ' + meaning + (said ? ': ' + said : '') + '.';
  }

  function ended(run, code, what) {
    var at = running.indexOf(run);
    if (at < 0) return;
    if (run.module['stopListening']) run.module['stopListening']();
    running.splice(at, 1);
    body.dataset.ends = String(++ends);
    body.dataset.lastExit = String(code);
    if (run.how.first) body.dataset.exitStatus = String(code);
    var under = running[running.length - 1];
    if (run.how.over) {
      run.canvas.remove();
      if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(function() {});
    }
    if (under) {
      mirror(under, under.tree || '[]');
      frontCanvas();
      under.module['takeStoredProfile']();
      body.dataset.running = under.program;
      say(code === 0 ? '' : endText(run, code, what));
      return;
    }
    delete body.dataset.running;
    mirror(null, '[]');
    // The Desktop closed (OK or Cancel): it opens again, the page's settings page.
    if (run.program === DESKTOP && code !== 'abort') {
      var saved = code === 0 ? 'Saved. ' : '';
      var delay = idleDelayMs();
      openDesktop(saved + (delay > 0 && !reducedMotion ? 'The saver starts after ' + describe(delay) + ' without input.' : ''));
      return;
    }
    // A run of ?args=: a live run that went well (0, or 1 for a dialog closed) comes back
    // to the Desktop; otherwise what it printed stays, with the way back.
    var live = run.words.indexOf('--headless') < 0;
    if ((code === 0 || code === 1) && live && !run.printed) {
      openDesktop('');
      return;
    }
    output.textContent = run.printed;
    say(endText(run, code, what), {label: 'Open the Desktop', run: function() {
      output.textContent = '';
      openDesktop('');
    }});
  }

  function describe(ms) {
    var s = Math.round(ms / 1000);
    return s % 60 === 0 ? (s / 60) + (s === 60 ? ' minute' : ' minutes') : s + ' seconds';
  }

  function openDesktop(note) {
    var run = start(DESKTOP, []);
    run.note = note;
    say(note);
  }

  var firstNote = store.kept ? '' : 'This browser keeps no data for this page: settings last until the page is closed.';
  compiled.then(function() {
    var query = new URLSearchParams(location.search);
    status.dataset.loading = 'yes';
    if (query.has('args')) {
      var words = wordsOf(query.get('args'));
      if (reducedMotion && isSaverRun(words)) {
        openDesktop('Your system asks for reduced motion: the saver does not start by itself. Test runs it.');
        return;
      }
      var run = start(SAVER, words, {first: true});
      run.note = firstNote;
    } else {
      openDesktop(firstNote);
    }
    say('Starting…' + (firstNote ? ' ' + firstNote : ''));
  }, function(e) { fail(e.message); });
  say('Loading nightfog…');
})();
