// The page side of the canvas display. Input is kept in a queue that the program reads;
// a program that waits for input sleeps (with the stack unwound) until input or its
// deadline comes, so the browser keeps its turn.
mergeInto(LibraryManager.library, {
  $nightfogPage: {
    queue: [],
    wake: null,
    canvas: null,
    context: null,
    fills: false,
    start: 0,
    image: null,
    imageAt: 0,
    push: function(entry) {
      nightfogPage.queue.push(entry);
      if (nightfogPage.wake) nightfogPage.wake();
    },
    modifiers: function(e) { return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0); },
    point: function(e) {
      var c = nightfogPage.canvas, r = c.getBoundingClientRect();
      return [Math.floor((e.clientX - r.left) * c.width / (r.width || 1)),
              Math.floor((e.clientY - r.top) * c.height / (r.height || 1))];
    },
    // Whole device pixels to a pixel of the screen, so that it stays crisp: as many as
    // the page's pixels have, fewer where a dialog would no longer fit.
    scale: function() {
      var dpr = window.devicePixelRatio || 1;
      return Math.max(1, Math.min(Math.round(dpr), Math.floor(window.innerWidth * dpr / 480),
                                  Math.floor(window.innerHeight * dpr / 320)));
    },
    fit: function() {
      var p = nightfogPage, c = p.canvas, k = p.scale() / (window.devicePixelRatio || 1);
      c.style.width = (c.width * k) + 'px';
      c.style.height = (c.height * k) + 'px';
    },
    listeners: [],
    on: function(target, type, handler, options) {
      target.addEventListener(type, handler, options);
      nightfogPage.listeners.push([target, type, handler, options]);
    },
    // Input goes to the program the page has in front (Module.front), and to none once
    // its run ended: then the browser's own keys (F5, Ctrl+R) are the browser's again.
    listen: function() {
      var p = nightfogPage, c = p.canvas;
      var mine = function() { return Module['front'] !== false; };
      // Browsers give keyCode in the virtual-key numbering of Windows.
      p.on(window, 'keydown', function(e) {
        if (!mine()) return;
        var text = (e.key.length === 1 && !e.ctrlKey && !e.metaKey) ? e.key : '';
        p.push({kind: 0, code: e.keyCode, mods: p.modifiers(e), text: text});
        e.preventDefault();
      });
      p.on(window, 'keyup', function(e) {
        if (!mine()) return;
        p.push({kind: 1, code: e.keyCode, mods: p.modifiers(e), text: ''});
        e.preventDefault();
      });
      p.on(c, 'mousemove', function(e) {
        var at = p.point(e);
        p.push({kind: 3, x: at[0], y: at[1], mods: p.modifiers(e)});
      });
      p.on(c, 'mousedown', function(e) {
        var at = p.point(e);
        p.push({kind: 4, code: e.button, x: at[0], y: at[1], mods: p.modifiers(e)});
        e.preventDefault();
      });
      p.on(c, 'mouseup', function(e) {
        var at = p.point(e);
        p.push({kind: 5, code: e.button, x: at[0], y: at[1], mods: p.modifiers(e)});
      });
      // A notch of the wheel is input as much as a click: a click of the middle button,
      // as the desktop displays give it.
      p.on(c, 'wheel', function(e) {
        var at = p.point(e);
        p.push({kind: 4, code: 1, x: at[0], y: at[1], mods: p.modifiers(e)});
        p.push({kind: 5, code: 1, x: at[0], y: at[1], mods: p.modifiers(e)});
        e.preventDefault();
      }, {passive: false});
      // A finger moving on the screen moves the pointer (a tap also comes as a click).
      var touched = function(e) {
        var t = e.changedTouches[0];
        if (!t) return;
        var at = p.point(t);
        p.push({kind: 3, x: at[0], y: at[1], mods: 0});
      };
      p.on(c, 'touchstart', touched, {passive: true});
      p.on(c, 'touchmove', touched, {passive: true});
      p.on(c, 'contextmenu', function(e) { e.preventDefault(); });
      p.on(window, 'resize', function() {
        if (!p.fills) { p.fit(); return; }
        p.push({kind: 6});
      });
      // A hidden page draws nothing: the program sleeps until it is shown again.
      p.on(document, 'visibilitychange', function() {
        if (!document.hidden && p.wake) p.wake();
      });
      Module['stopListening'] = function() {
        p.listeners.forEach(function(l) { l[0].removeEventListener(l[1], l[2], l[3]); });
        p.listeners = [];
        if (p.wake) p.wake = null;
      };
    },
  },

  nightfog_canvas_open__deps: ['$nightfogPage'],
  nightfog_canvas_open: function(width, height) {
    var p = nightfogPage;
    if (typeof document === 'undefined') return (width << 16) | height;
    if (!p.canvas) {
      p.canvas = Module['canvas'] || document.getElementById('screen');
      p.context = p.canvas.getContext('2d');
      p.listen();
    }
    p.fills = width === 0;
    if (p.fills) {
      var k = p.scale(), dpr = window.devicePixelRatio || 1;
      width = Math.min(32767, Math.floor(window.innerWidth * dpr / k));
      height = Math.min(32767, Math.floor(window.innerHeight * dpr / k));
    }
    p.canvas.width = width;
    p.canvas.height = height;
    p.fit();
    p.canvas.dataset.fills = p.fills ? 'yes' : 'no';
    p.image = null;
    return (width << 16) | height;
  },

  nightfog_canvas_put__deps: ['$nightfogPage'],
  nightfog_canvas_put: function(pixels, screenWidth, screenHeight, x, y, width, height) {
    var p = nightfogPage;
    if (!p.context || width <= 0 || height <= 0) return;
    // One ImageData over the picture in module memory, made again only when the picture
    // moves or changes size, or the memory grew (which leaves the old buffer empty).
    var image = p.image;
    if (!image || p.imageAt !== pixels || image.width !== screenWidth || image.height !== screenHeight ||
        image.data.buffer !== HEAPU8.buffer) {
      var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, screenWidth * screenHeight * 4);
      image = p.image = new ImageData(bytes, screenWidth, screenHeight);
      p.imageAt = pixels;
    }
    p.context.putImageData(image, 0, 0, x, y, width, height);
  },

  // The end of one presented screen (for the page: its first frame, its frame count).
  nightfog_canvas_presented: function() {
    if (Module['onPresent']) Module['onPresent']();
  },

  nightfog_canvas_cursor__deps: ['$nightfogPage'],
  nightfog_canvas_cursor: function(visible) {
    if (nightfogPage.canvas) nightfogPage.canvas.style.cursor = visible ? 'default' : 'none';
  },

  nightfog_page_now__deps: ['$nightfogPage'],
  nightfog_page_now: function() {
    if (!nightfogPage.start) nightfogPage.start = performance.now();
    return Math.floor(performance.now() - nightfogPage.start) >>> 0;
  },

  nightfog_page_next_input__deps: ['$nightfogPage'],
  nightfog_page_next_input: function(fields, text, textSize) {
    var e = nightfogPage.queue.shift();
    if (!e) return 0;
    var f = fields >> 2;
    HEAP32[f] = e.kind; HEAP32[f + 1] = e.code || 0; HEAP32[f + 2] = e.x || 0; HEAP32[f + 3] = e.y || 0;
    HEAP32[f + 4] = e.mods || 0; HEAP32[f + 5] = e.w || 0; HEAP32[f + 6] = e.h || 0;
    stringToUTF8(e.text || '', text, textSize);
    return 1;
  },

  nightfog_page_wait__deps: ['$nightfogPage'],
  nightfog_page_wait: function(ms) {
    var p = nightfogPage;
    // handleSleep runs this again when the program resumes: the test of the queue
    // belongs inside it, or the resumption would stop half done.
    Asyncify.handleSleep(function(wakeUp) {
      if (p.queue.length) {
        wakeUp();
        return;
      }
      var timer = null;
      var done = function() {
        if (timer !== null) clearTimeout(timer);
        timer = null;
        // Hidden, the program sleeps on; showing the page wakes it.
        if (typeof document !== 'undefined' && document.hidden && !p.queue.length) {
          p.canvas.dataset.asleep = 'yes';
          return;
        }
        if (p.canvas) delete p.canvas.dataset.asleep;
        p.wake = null;
        try {
          wakeUp();
        } catch (e) {
          if (!(e instanceof ExitStatus)) throw e;  // the run ended: the page knows
        }
      };
      p.wake = done;
      if (ms >= 0) timer = setTimeout(done, ms);
    });
  },
});
