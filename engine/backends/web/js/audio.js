// Web Audio for engine::web::web_audio: one AudioContext, a gain for the music, one for the
// effects, one master gain for the page's mute switch. Sounds are read from the in-memory file
// system and decoded by the browser once each. A voice remembers where it was when paused, so a
// resume goes on from there.

mergeInto(LibraryManager.library, {
  $salonAudio: function () {
    if (salonAudio.s) return salonAudio.s;
    const SalonAudio = {
      ctx: null,
      master: null,
      musicGain: null,
      effectsGain: null,
      buffers: new Map(),  // path -> AudioBuffer, or a Promise of one while it decodes
      music: null,
      effects: new Map(),  // id -> voice
      nextId: 1,
      muted: false,

      init: function () {
        if (SalonAudio.ctx) return SalonAudio.ctx;
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return null;
        const ctx = new Context();
        SalonAudio.ctx = ctx;
        SalonAudio.master = ctx.createGain();
        SalonAudio.master.gain.value = SalonAudio.muted ? 0 : 1;
        SalonAudio.master.connect(ctx.destination);
        SalonAudio.musicGain = ctx.createGain();
        SalonAudio.musicGain.connect(SalonAudio.master);
        SalonAudio.effectsGain = ctx.createGain();
        SalonAudio.effectsGain.connect(SalonAudio.master);
        // The page's own hooks: unlock on the first touch or key, quiet while hidden, and a state
        // to look at.
        Module['salonAudio'] = {
          unlock() { if (ctx.state !== 'running') ctx.resume(); },
          suspend() { ctx.suspend(); },
          arrived() { SalonAudio.arrived(); },
          resume() { ctx.resume(); },
          state() {
            const music = SalonAudio.music;
            return {
              context: ctx.state,
              music: music ? (music.paused ? 'paused' : 'playing') : 'none',
              musicFile: music ? music.path.split('/').pop() : '',
              effects: SalonAudio.effects.size,
              muted: SalonAudio.muted,
            };
          },
        };
        return ctx;
      },

      load: function (path) {
        const known = SalonAudio.buffers.get(path);
        if (known) return Promise.resolve(known);
        const bytes = FS.readFile(path);
        const copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
        const pending = new Promise((resolve, reject) => SalonAudio.ctx.decodeAudioData(copy, resolve, reject))
          .then((buffer) => { SalonAudio.buffers.set(path, buffer); return buffer; })
          .catch((e) => { SalonAudio.buffers.delete(path); console.warn('cannot decode sound ' + path + ': ' + e); return null; });
        SalonAudio.buffers.set(path, pending);
        return pending;
      },

      voice: function (path, loop, gain) {
        return { path, loop, gain, buffer: null, source: null, startedAt: 0, offset: 0, paused: false, stopped: false };
      },

      // Voices whose file is still on its way (the page's bundles): music and loops start when
      // it comes (arrived), a one-shot is skipped.
      waiting: [],

      arrived: function () {
        const waiting = SalonAudio.waiting;
        SalonAudio.waiting = [];
        for (const start of waiting) start();
      },

      start: function (v, onEnd) {
        if (v.stopped || v.paused) return;
        if (!v.buffer && !SalonAudio.buffers.has(v.path) && !FS.analyzePath(v.path).exists) {
          if (v.loop || v === SalonAudio.music) SalonAudio.waiting.push(() => SalonAudio.start(v, onEnd));
          else onEnd();
          return;
        }
        if (!v.buffer) {
          SalonAudio.load(v.path).then((buffer) => {
            if (!buffer) { onEnd(); return; }
            v.buffer = buffer;
            SalonAudio.start(v, onEnd);
          });
          return;
        }
        const ctx = SalonAudio.ctx;
        const source = ctx.createBufferSource();
        source.buffer = v.buffer;
        source.loop = v.loop;
        source.connect(v.gain);
        if (!v.loop) source.onended = () => { if (v.source === source) { v.source = null; onEnd(); } };
        source.start(0, v.offset);
        v.source = source;
        v.startedAt = ctx.currentTime - v.offset;
      },

      pause: function (v) {
        if (v.paused || v.stopped) return;
        v.paused = true;
        if (v.source) {
          const played = SalonAudio.ctx.currentTime - v.startedAt;
          const length = v.buffer.duration;
          v.offset = v.loop ? played % length : Math.min(played, length);
          v.source.onended = null;
          v.source.stop();
          v.source = null;
        }
      },

      stop: function (v) {
        v.stopped = true;
        if (v.source) {
          v.source.onended = null;
          v.source.stop();
          v.source = null;
        }
      },
    };
    salonAudio.s = SalonAudio;
    return SalonAudio;
  },

  salon_audio_music_play__deps: ['$salonAudio'],
  salon_audio_music_play: function (path, loop) {
    const SalonAudio = salonAudio();
    if (!SalonAudio.init()) return;
    if (SalonAudio.music) SalonAudio.stop(SalonAudio.music);
    const v = SalonAudio.voice(UTF8ToString(path), loop !== 0, SalonAudio.musicGain);
    SalonAudio.music = v;
    SalonAudio.start(v, () => { if (SalonAudio.music === v) SalonAudio.music = null; });
  },
  salon_audio_music_pause__deps: ['$salonAudio'],
  salon_audio_music_pause: function () { const SalonAudio = salonAudio(); if (SalonAudio.music) SalonAudio.pause(SalonAudio.music); },
  salon_audio_music_resume__deps: ['$salonAudio'],
  salon_audio_music_resume: function () {
    const SalonAudio = salonAudio();
    const v = SalonAudio.music;
    if (v && v.paused) {
      v.paused = false;
      SalonAudio.start(v, () => { if (SalonAudio.music === v) SalonAudio.music = null; });
    }
  },
  salon_audio_music_stop__deps: ['$salonAudio'],
  salon_audio_music_stop: function () {
    const SalonAudio = salonAudio();
    if (SalonAudio.music) SalonAudio.stop(SalonAudio.music);
    SalonAudio.music = null;
  },
  salon_audio_music_volume__deps: ['$salonAudio'],
  salon_audio_music_volume: function (volume) { const SalonAudio = salonAudio(); if (SalonAudio.init()) SalonAudio.musicGain.gain.value = volume; },

  salon_audio_effect_play__deps: ['$salonAudio'],
  salon_audio_effect_play: function (path, loop) {
    const SalonAudio = salonAudio();
    if (!SalonAudio.init()) return 0;
    const id = SalonAudio.nextId++;
    // A one-shot effect asked for while the sound is still locked (before the first touch) or
    // suspended would play late, all of them at once: it is skipped. Loops play once it runs.
    if (loop === 0 && SalonAudio.ctx.state !== 'running') return id;
    const v = SalonAudio.voice(UTF8ToString(path), loop !== 0, SalonAudio.effectsGain);
    SalonAudio.effects.set(id, v);
    SalonAudio.start(v, () => SalonAudio.effects.delete(id));
    return id;
  },
  salon_audio_effects_pause__deps: ['$salonAudio'],
  salon_audio_effects_pause: function () { const SalonAudio = salonAudio(); SalonAudio.effects.forEach((v) => SalonAudio.pause(v)); },
  salon_audio_effects_resume__deps: ['$salonAudio'],
  salon_audio_effects_resume: function () {
    const SalonAudio = salonAudio();
    SalonAudio.effects.forEach((v, id) => {
      if (v.paused) {
        v.paused = false;
        SalonAudio.start(v, () => SalonAudio.effects.delete(id));
      }
    });
  },
  salon_audio_effects_stop__deps: ['$salonAudio'],
  salon_audio_effects_stop: function () {
    const SalonAudio = salonAudio();
    SalonAudio.effects.forEach((v) => SalonAudio.stop(v));
    SalonAudio.effects.clear();
  },
  salon_audio_effects_volume__deps: ['$salonAudio'],
  salon_audio_effects_volume: function (volume) { const SalonAudio = salonAudio(); if (SalonAudio.init()) SalonAudio.effectsGain.gain.value = volume; },

  salon_audio_mute__deps: ['$salonAudio'],
  salon_audio_mute: function (muted) { const SalonAudio = salonAudio();
    SalonAudio.muted = muted !== 0;
    if (SalonAudio.init()) SalonAudio.master.gain.value = SalonAudio.muted ? 0 : 1;
  },
});
