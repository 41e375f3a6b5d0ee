// Photos of the look: the camera button takes the design picture as it is on the canvas (no
// bands), with a shutter sound and a flash, and keeps it in this browser (IndexedDB), at most
// MAX_PHOTOS of them, the oldest going first. Only the parents' corner, behind the gate, shows
// them, saves them or deletes them; nothing leaves the device from here.
'use strict';

(function () {
  const salon = window.salon;
  const $ = (id) => document.getElementById(id);
  const MAX_PHOTOS = 30;
  const DB = 'salon-photos';
  const STORE = 'photos';

  let opening = null;
  function db() {
    if (!opening) {
      opening = new Promise((resolve, reject) => {
        const request = indexedDB.open(DB, 1);
        request.onupgradeneeded = () => request.result.createObjectStore(STORE, { keyPath: 'id', autoIncrement: true });
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => { opening = null; reject(request.error); };
      });
    }
    return opening;
  }
  // One transaction on the store; `work(store)` gives the request whose result is wanted.
  async function withStore(mode, work) {
    const store = (await db()).transaction(STORE, mode).objectStore(STORE);
    return new Promise((resolve, reject) => {
      const request = work(store);
      store.transaction.oncomplete = () => resolve(request ? request.result : undefined);
      store.transaction.onerror = () => reject(store.transaction.error);
      store.transaction.onabort = () => reject(store.transaction.error);
    });
  }

  // Every photo kept, oldest first: {id, taken (ms since 1970), width, height, png (a Blob)}.
  function list() { return withStore('readonly', (store) => store.getAll()); }
  function remove(id) { return withStore('readwrite', (store) => store.delete(id)); }
  async function keep(photo) {
    const id = await withStore('readwrite', (store) => store.add(photo));
    const keys = await withStore('readonly', (store) => store.getAllKeys());
    const over = keys.length - MAX_PHOTOS;
    if (over > 0) {
      await withStore('readwrite', (store) => { for (const key of keys.slice(0, over)) store.delete(key); return null; });
    }
    return id;
  }

  // The design picture as the canvas shows it now, as PNG bytes; null when the game draws nothing.
  function capture() {
    if (!salon.started || salon.ended || !Module._salon_redraw()) return null;
    // The frame was drawn just now, in this task: the canvas still holds it to be read.
    const canvas = $('canvas');
    const [left, top, width, height] = [0, 1, 2, 3].map((i) => Math.round(Module._salon_picture(i)));
    const shot = document.createElement('canvas');
    shot.width = width;
    shot.height = height;
    shot.getContext('2d').drawImage(canvas, left, top, width, height, 0, 0, width, height);
    return new Promise((resolve) => shot.toBlob((png) => resolve(png && { png, width, height }), 'image/png'));
  }

  // A camera's click: a short burst of noise, then a second, fainter one.
  let sound = null;
  function shutter() {
    if (salon.isMuted()) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    sound = sound || new Context();
    if (sound.state !== 'running') sound.resume();
    const length = Math.round(sound.sampleRate * 0.16);
    const buffer = sound.createBuffer(1, length, sound.sampleRate);
    const data = buffer.getChannelData(0);
    for (let i = 0; i < length; i += 1) {
      const t = i / sound.sampleRate;
      const click = t < 0.03 ? Math.exp(-t * 160) : t > 0.09 && t < 0.13 ? 0.5 * Math.exp(-(t - 0.09) * 160) : 0;
      data[i] = (Math.random() * 2 - 1) * click * 0.6;
    }
    const source = sound.createBufferSource();
    source.buffer = buffer;
    source.connect(sound.destination);
    source.start();
  }

  function flash() {
    const f = $('flash');
    f.hidden = false;
    f.classList.remove('go');
    void f.offsetWidth;  // restarts the animation
    f.classList.add('go');
  }
  $('flash').addEventListener('animationend', () => { $('flash').hidden = true; });

  // Takes and keeps a photo; gives its id, or null when there was nothing to take.
  async function take() {
    const taking = capture();
    if (!taking) return null;
    shutter();
    flash();
    const shot = await taking;
    if (!shot) return null;
    const id = await keep({ taken: Date.now(), width: shot.width, height: shot.height, png: shot.png });
    document.dispatchEvent(new CustomEvent('salon-photo', { detail: { id } }));
    return id;
  }

  $('camera').addEventListener('click', () => {
    take().catch((e) => console.warn('salon: the photo was not kept: ' + e));
  });
  if (!window.indexedDB) $('camera').hidden = true;

  salon.photos = { take, list, remove, MAX_PHOTOS };
})();
