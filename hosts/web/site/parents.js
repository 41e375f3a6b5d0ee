// The parents' corner, behind the gate (one button in the page's row): the photos of the look
// (seen large, saved as a PNG through the system's share sheet or a download, deleted), the
// settings (a list of rows: sound on or off, the language), the more-games link when the page has one, the
// build's version and what the game does with data (nothing).
'use strict';

(function () {
  const salon = window.salon;
  const config = window.SALON_CONFIG || {};
  const $ = (id) => document.getElementById(id);
  const corner = $('parents');
  const viewer = $('viewer');
  const gallery = $('gallery');

  // Addresses of the thumbnails shown now, let go when the gallery is drawn again or closed.
  let shown = [];
  function letGo() {
    for (const url of shown) URL.revokeObjectURL(url);
    shown = [];
  }

  function dialog(box, onClose) {
    const d = { close: () => { box.hidden = true; salon.dialogs.splice(salon.dialogs.indexOf(d), 1); onClose(); } };
    box.hidden = false;
    salon.dialogs.push(d);
    return d;
  }

  async function showGallery() {
    const photos = await salon.photos.list().catch(() => []);
    letGo();
    gallery.replaceChildren();
    $('gallery-empty').hidden = photos.length > 0;
    for (const photo of photos.reverse()) {
      const url = URL.createObjectURL(photo.png);
      shown.push(url);
      const item = document.createElement('button');
      item.className = 'photo';
      item.dataset.id = photo.id;
      item.setAttribute('aria-label', 'Photo of ' + new Date(photo.taken).toLocaleString());
      const img = document.createElement('img');
      img.src = url;
      img.alt = '';
      item.appendChild(img);
      item.addEventListener('click', () => openPhoto(photo, url));
      gallery.appendChild(item);
    }
    gallery.dataset.count = photos.length;
  }

  function showSound() {
    const on = !salon.isMuted();
    $('parents-sound').setAttribute('aria-checked', on ? 'true' : 'false');
    $('parents-sound').textContent = on ? 'On' : 'Off';
  }
  $('parents-sound').addEventListener('click', () => salon.setMuted(!salon.isMuted()));
  document.addEventListener('salon-muted', showSound);

  // The language row: the browser's, or one of the game's, each named in its own language; a
  // choice starts the game again in it.
  const languageRow = $('parents-language');
  function showLanguage() {
    if (!languageRow.options.length) {
      const automatic = document.createElement('option');
      automatic.value = '';
      automatic.textContent = 'The browser\'s';
      languageRow.appendChild(automatic);
      for (const code of salon.languages) {
        const option = document.createElement('option');
        option.value = code;
        let name = code;
        try { name = new Intl.DisplayNames([code], { type: 'language' }).of(code); } catch (e) { /* the code */ }
        option.textContent = name.charAt(0).toLocaleUpperCase(code) + name.slice(1);
        option.lang = code;
        languageRow.appendChild(option);
      }
    }
    languageRow.value = salon.chosenLanguage() || '';
  }
  languageRow.addEventListener('change', () => salon.chooseLanguage(languageRow.value || null));

  let open = null;
  function openCorner() {
    showSound();
    showLanguage();
    $('parents-version').textContent = salon.version || '';
    $('parents-more').hidden = !config.moreGamesUrl;
    if (config.moreGamesUrl) $('parents-more-link').href = config.moreGamesUrl;
    delete gallery.dataset.count;  // until the photos are read
    open = dialog(corner, () => { open = null; letGo(); });
    return showGallery();
  }
  $('parents-close').addEventListener('click', () => open && open.close());
  $('parents-button').addEventListener('click', () => {
    if (open || salon.dialogs.length || !salon.started) return;
    salon.openGate('parents', (outcome) => { if (outcome === 'passed') openCorner(); });
  });

  // One photo, large, with what a parent may do with it.
  let photoOpen = null;
  function openPhoto(photo, url) {
    $('viewer-photo').src = url;
    askedToDelete(false);
    photoOpen = { photo, dialog: dialog(viewer, () => { photoOpen = null; }) };
  }
  function fileName(photo) {
    const d = new Date(photo.taken);
    const two = (n) => String(n).padStart(2, '0');
    return `salon-photo-${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}-` +
      `${two(d.getHours())}${two(d.getMinutes())}${two(d.getSeconds())}.png`;
  }
  async function save(photo) {
    const file = new File([photo.png], fileName(photo), { type: 'image/png' });
    if (navigator.canShare && navigator.canShare({ files: [file] })) {
      try {
        await navigator.share({ files: [file], title: 'Beauty Salon' });
        return;
      } catch (e) {
        if (e && e.name === 'AbortError') return;  // the parent changed their mind
      }
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = file.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }
  $('viewer-back').addEventListener('click', () => photoOpen && photoOpen.dialog.close());
  $('viewer-save').addEventListener('click', () => photoOpen && save(photoOpen.photo));
  // Delete asks once more before the photo goes: a second tap on it.
  function askedToDelete(asked) {
    $('viewer-delete').dataset.asked = asked ? 'yes' : '';
    $('viewer-delete').textContent = asked ? 'Delete it?' : 'Delete';
  }
  $('viewer-delete').addEventListener('click', async () => {
    if (!photoOpen) return;
    if (!$('viewer-delete').dataset.asked) { askedToDelete(true); return; }
    const { photo } = photoOpen;
    photoOpen.dialog.close();
    await salon.photos.remove(photo.id);
    await showGallery();
  });

  salon.parents = { open: openCorner };
})();
