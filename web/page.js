// The page's shell: it turns the browser's events into the program's calls
// and shows what the program drew and wrote. Every behaviour of the
// experiment lives in the program (PageProgram); here are only the window's
// parts: menus, the dialogs, the canvas and the timer's wake-ups.

(() => {
'use strict';

const LANG = new URLSearchParams(location.search).get('lang') === 'en' ? 'en' : 'ru';

// The interface's texts: the Russian source, or its English from the
// translation file (CATALOGUE, written into the page by the build).
function tr(context, source) {
  if (LANG === 'en') {
    const texts = CATALOGUE[context];
    if (texts && texts[source]) return texts[source];
  }
  return source;
}

// The page's own few texts, which the desktop has no need of.
const OWN = {
  rightButton: ['Правая кнопка', 'Right button'],
  rightButtonHint: ['Пауза и продолжение, шаг назад: что делает правая кнопка мыши',
                    'Pause and resume, step back: what the right mouse button does'],
  language: ['Язык', 'Language'],
  saveTitle: ['Сохранить рисунок', 'Save the picture'],
  fileName: ['Имя файла:', 'File name:'],
  fileType: ['Тип файла:', 'File type:'],
  save: ['Сохранить', 'Save'],
  cancel: ['Отмена', 'Cancel'],
  close: ['Закрыть', 'Close'],
  ok: ['OK', 'OK'],
  gustota: ['Множитель размера линий тока', 'Size factor of the streamlines'],
  touchHelp: ['На сенсорном экране: движение пальца — движение мыши, палец поднят — щелчок; '
              + 'касание двумя пальцами или кнопка «Правая кнопка» — правая кнопка мыши.',
              'On a touch screen: moving a finger moves the mouse, lifting it clicks; a two-finger tap '
              + 'or the "Right button" button is the right mouse button.'],
};
function own(key) {
  return OWN[key][LANG === 'en' ? 1 : 0];
}

const FORM = 'app::TForm1';
const DIALOG = 'settings::TForm2';
const MENU = 'MenuHints';
const APPLICATION_TITLE = 'Cylflow';

// The program's calls, once the WebAssembly runs.
let P = null;
function withString(text, use) {
  const size = lengthBytesUTF8(text) + 1;
  const at = _malloc(size);
  try {
    stringToUTF8(text, at, size);
    return use(at);
  } finally {
    _free(at);
  }
}

const $ = (id) => document.getElementById(id);
const canvas = $('picture');
let shownGeneration = -1;
let scale = 1;
let pointerOver = null;  // the picture pixel under the mouse, or null
let ideal = true;
let hintsOn = false;
let modal = null;  // the open dialog: 'settings', 'error', 'save', 'help'
let timer = 0;

// ---- Events into the program ------------------------------------------------

// Runs an event's calls, then shows what they drew and wrote. An exception
// that escapes the program (it reports its own errors) is shown, not lost.
function run(calls) {
  // Before the program has started there is nothing to run or show.
  if (!P) return;
  try {
    calls();
  } catch (e) {
    showErrorBox(String(e && e.message ? e.message : e));
  }
  try {
    refresh();
  } catch (e) {
    showErrorBox(String(e && e.message ? e.message : e));
  }
  schedule();
}

function schedule() {
  clearTimeout(timer);
  // Timers count whole milliseconds; rounded up, the wake-up is never early.
  const wait = P.nextWake(performance.now());
  if (wait >= 0) timer = setTimeout(wake, Math.ceil(wait));
}

// Ticks run and pictures put on the canvas, for the pace bench.
const pace = {ticks: 0, draws: 0};
window.cylflowPace = pace;

function wake() {
  run(() => {
    if (P.wake(performance.now())) ++pace.ticks;
  });
}

// ---- What the page shows ----------------------------------------------------

let lastLabel = '';
function refresh() {
  const line1 = UTF8ToString(P.line(1));
  const line2 = UTF8ToString(P.line(2));
  if ($('line1').textContent !== line1) $('line1').textContent = line1;
  if ($('line2').textContent !== line2) $('line2').textContent = line2;
  $('panel').hidden = !P.informationVisible();
  canvas.style.cursor = P.cursor() ? 'move' : 'default';
  const hint = UTF8ToString(P.hint());
  const hintLine = hintsOn ? hint : '';
  if ($('hint').textContent !== hintLine) $('hint').textContent = hintLine;
  canvas.title = hintLine;
  const label = [hint, line1, line2].filter((t) => t).join('. ');
  if (label !== lastLabel) {
    canvas.setAttribute('aria-label', label);
    lastLabel = label;
  }
  layout();
  paint();
}

// The drawing area takes the window's room, the picture's proportions kept;
// the canvas has a pixel for each device pixel.
let areaWidth = 0, areaHeight = 0, cssWidth = 0, cssHeight = 0, dpr = 0;
function layout() {
  const w = Math.max(0, P.areaWidth()), h = Math.max(0, P.areaHeight());
  const area = $('area');
  const top = area.getBoundingClientRect().top;
  const below = $('hint').offsetHeight + 6;
  const roomW = Math.max(1, document.documentElement.clientWidth - 8);
  const roomH = Math.max(1, window.innerHeight - top - below);
  const s = w > 0 && h > 0 ? Math.min(roomW / w, roomH / h) : 1;
  const ratio = window.devicePixelRatio || 1;
  const deviceW = Math.max(0, Math.round(w * s * ratio)), deviceH = Math.max(0, Math.round(h * s * ratio));
  if (w === areaWidth && h === areaHeight && deviceW === canvas.width && deviceH === canvas.height
      && ratio === dpr) return;
  areaWidth = w;
  areaHeight = h;
  dpr = ratio;
  scale = s;
  canvas.hidden = w === 0 || h === 0;
  canvas.width = deviceW;
  canvas.height = deviceH;
  cssWidth = deviceW / ratio;
  cssHeight = deviceH / ratio;
  canvas.style.width = cssWidth + 'px';
  canvas.style.height = cssHeight + 'px';
  $('panel').style.width = Math.max(cssWidth, 200) + 'px';
  shownGeneration = -1;
}

function paint() {
  const generation = P.pictureGeneration();
  if (generation === shownGeneration) return;
  shownGeneration = generation;
  if (canvas.width === 0 || canvas.height === 0) return;
  const at = P.shown(canvas.width, canvas.height);
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, at, canvas.width * canvas.height * 4);
  canvas.getContext('2d').putImageData(new ImageData(pixels, canvas.width, canvas.height), 0, 0);
  ++pace.draws;
}

// The picture pixel under a point of the page: that of the device pixel's centre.
function picturePoint(event) {
  const box = canvas.getBoundingClientRect();
  const deviceX = Math.floor((event.clientX - box.left) * dpr);
  const deviceY = Math.floor((event.clientY - box.top) * dpr);
  return {
    x: Math.floor((2 * deviceX + 1) * areaWidth / (2 * canvas.width)),
    y: Math.floor((2 * deviceY + 1) * areaHeight / (2 * canvas.height)),
  };
}

// ---- The pointer ------------------------------------------------------------

// A mouse moves, clicks and presses as on the desktop, the pointer captured
// while a button is held. A finger: moving it moves, lifting it clicks; a
// second finger's tap is the right button.
const touches = new Map();
let secondFinger = false;

canvas.addEventListener('contextmenu', (e) => e.preventDefault());
canvas.addEventListener('pointerdown', (e) => {
  if (modal) return;
  canvas.focus({preventScroll: true});
  const p = picturePoint(e);
  if (e.pointerType === 'touch') {
    e.preventDefault();
    touches.set(e.pointerId, p);
    if (touches.size === 2) {
      secondFinger = true;
      run(() => P.press(1));
      return;
    }
    if (touches.size === 1) secondFinger = false;
    pointerOver = p;
    run(() => P.move(0, p.x, p.y));
    return;
  }
  canvas.setPointerCapture(e.pointerId);
  run(() => P.press(e.button === 2 ? 1 : 0));
});
canvas.addEventListener('pointermove', (e) => {
  if (modal) return;
  const p = picturePoint(e);
  if (e.pointerType === 'touch') {
    if (!touches.has(e.pointerId) || touches.size > 1) return;
    touches.set(e.pointerId, p);
  }
  pointerOver = p;
  run(() => P.move(0, p.x, p.y));
});
canvas.addEventListener('pointerup', (e) => {
  if (modal) return;
  if (e.pointerType === 'touch') {
    const wasOne = touches.size === 1;
    touches.delete(e.pointerId);
    if (wasOne && !secondFinger) run(() => P.click());
    return;
  }
  if (e.button === 0) run(() => P.click());
});
canvas.addEventListener('pointercancel', (e) => touches.delete(e.pointerId));
canvas.addEventListener('pointerleave', (e) => {
  if (e.pointerType !== 'touch') pointerOver = null;
});
// Moves over the window beside the drawing area are the window's own.
$('client').addEventListener('pointermove', (e) => {
  if (modal || e.target === canvas || e.pointerType === 'touch') return;
  run(() => P.move(1, 0, 0));
});

// ---- Menus ------------------------------------------------------------------

const items = {};
const menus = [];

function makeMenu(title, entries) {
  const holder = document.createElement('div');
  holder.className = 'menu';
  const button = document.createElement('button');
  button.className = 'top';
  button.textContent = title;
  button.setAttribute('role', 'menuitem');
  button.setAttribute('aria-haspopup', 'menu');
  button.setAttribute('aria-expanded', 'false');
  const list = document.createElement('ul');
  list.setAttribute('role', 'menu');
  list.setAttribute('aria-label', title);
  list.hidden = true;
  for (const entry of entries) {
    const li = document.createElement('li');
    if (entry === '-') {
      li.setAttribute('role', 'separator');
      list.appendChild(li);
      continue;
    }
    li.setAttribute('role', entry.role || 'menuitem');
    li.tabIndex = -1;
    const name = document.createElement('span');
    name.textContent = entry.text;
    li.appendChild(name);
    if (entry.key) {
      const key = document.createElement('span');
      key.className = 'key';
      key.textContent = entry.key;
      li.appendChild(key);
      li.setAttribute('aria-keyshortcuts', entry.key.replace('Ctrl', 'Control'));
    }
    if (entry.tip) li.dataset.tip = entry.tip;
    if (entry.role) li.setAttribute('aria-checked', entry.checked ? 'true' : 'false');
    li.addEventListener('click', () => {
      const fromKeys = list.contains(document.activeElement);
      closeMenus();
      if (fromKeys) menu.button.focus();
      entry.action();
    });
    items[entry.id] = li;
    list.appendChild(li);
  }
  button.addEventListener('click', () => (list.hidden ? openMenu(menus.indexOf(menu), false) : closeMenus()));
  button.addEventListener('keydown', (e) => {
    if (e.key === 'ArrowDown' || e.key === 'Enter' || e.key === ' ') {
      e.preventDefault();
      openMenu(menus.indexOf(menu), true);
    } else if (e.key === 'ArrowRight' || e.key === 'ArrowLeft') {
      e.preventDefault();
      const next = (menus.indexOf(menu) + (e.key === 'ArrowRight' ? 1 : menus.length - 1)) % menus.length;
      menus[next].button.focus();
    }
  });
  list.addEventListener('keydown', (e) => menuKey(menu, e));
  holder.append(button, list);
  $('menubar').appendChild(holder);
  const menu = {button, list};
  menus.push(menu);
  return menu;
}

function openMenu(index, focusFirst) {
  closeMenus();
  const menu = menus[index];
  menu.list.hidden = false;
  menu.button.setAttribute('aria-expanded', 'true');
  const first = menu.list.querySelector('li[tabindex]');
  if (focusFirst && first) first.focus();
}

function closeMenus() {
  for (const m of menus) {
    m.list.hidden = true;
    m.button.setAttribute('aria-expanded', 'false');
  }
}

function menuKey(menu, e) {
  const entries = [...menu.list.querySelectorAll('li[tabindex]')];
  const at = entries.indexOf(document.activeElement);
  const index = menus.indexOf(menu);
  if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
    e.preventDefault();
    const next = (at + (e.key === 'ArrowDown' ? 1 : entries.length - 1)) % entries.length;
    entries[next].focus();
  } else if (e.key === 'Enter' || e.key === ' ') {
    e.preventDefault();
    e.stopPropagation();
    if (at >= 0) entries[at].click();
  } else if (e.key === 'Escape') {
    e.preventDefault();
    e.stopPropagation();
    closeMenus();
    menu.button.focus();
  } else if (e.key === 'ArrowRight' || e.key === 'ArrowLeft') {
    e.preventDefault();
    openMenu((index + (e.key === 'ArrowRight' ? 1 : menus.length - 1)) % menus.length, true);
  } else if (e.key === 'Tab') {
    closeMenus();
  }
}

document.addEventListener('pointerdown', (e) => {
  if (!e.target.closest || !e.target.closest('#menubar')) closeMenus();
});

function setChecked(id, on) {
  items[id].setAttribute('aria-checked', on ? 'true' : 'false');
}
function checked(id) {
  return items[id].getAttribute('aria-checked') === 'true';
}

function fluidCaption() {
  return ideal ? tr(FORM, 'Движение цилиндра в идеальной жидкости') : tr(FORM, 'Движение цилиндра в вязкой жидкости');
}
function fluidName(isIdeal) {
  return isIdeal ? tr(FORM, 'Идеальная жидкость') : tr(FORM, 'Вязкая жидкость');
}
function updateCaption() {
  document.title = fluidCaption();
  $('caption').textContent = fluidCaption();
}

function chooseFluid(isIdeal) {
  ideal = isIdeal;
  setChecked('ideal', isIdeal);
  setChecked('viscous', !isIdeal);
  run(() => P.fluid(isIdeal ? 1 : 0));
  updateCaption();
  openSettings('fluid', fluidName(isIdeal));
}

// The "Вид" items: each is a command of the program, the frames a radio pair.
const VIEW = ['particles', 'paths', 'lab', 'cylinder', 'pressure', 'force'];
function chooseView(index) {
  const id = VIEW[index];
  if (id === 'lab' || id === 'cylinder') {
    setChecked('lab', id === 'lab');
    setChecked('cylinder', id === 'cylinder');
  } else {
    setChecked(id, !checked(id));
  }
  run(() => P.view(index, checked(id) ? 1 : 0));
}

function buildMenus() {
  makeMenu(tr(FORM, 'Файл'), [
    {id: 'save', text: tr(FORM, 'Сохранить'), key: 'Ctrl+S', action: openSave,
     tip: tr(MENU, 'Сохранить рисунок с информационными строками в файл BMP или PNG')},
  ]);
  makeMenu(tr(FORM, 'Настройки'), [
    {id: 'ideal', role: 'menuitemradio', checked: true, text: fluidName(true), action: () => chooseFluid(true),
     tip: tr(MENU, 'Идеальная жидкость: рисуются линии тока и движение; открывает настройки цвета и остальные')},
    {id: 'viscous', role: 'menuitemradio', text: fluidName(false), action: () => chooseFluid(false),
     tip: tr(MENU, 'Вязкая жидкость: рисуются только цилиндр и векторы; открывает настройки цвета и остальные')},
    '-',
    {id: 'properties', text: tr(FORM, 'Параметры'), action: () => openSettings('properties', tr(FORM, 'Параметры')),
     tip: tr(MENU, 'Информационная панель, координатные оси, подсказки и размер рисунка')},
  ]);
  const view = (id, text, index, role, on, tip) =>
    ({id, role, checked: on, text: tr(FORM, text), key: 'Ctrl+' + (index + 1), action: () => chooseView(index),
      tip: tip && tr(MENU, tip)});
  makeMenu(tr(FORM, 'Вид'), [
    view('particles', 'Частицы жидкости', 0, 'menuitemcheckbox', false, 'Показать частицы жидкости, которые несёт поток'),
    view('paths', 'Траектории частиц', 1, 'menuitemcheckbox', false, 'Показать пути, пройденные частицами'),
    '-',
    view('lab', 'Лабораторная система отсчёта', 2, 'menuitemradio', true,
         'Смотреть из неподвижной системы: цилиндр движется сквозь жидкость'),
    view('cylinder', 'Система отсчёта цилиндра', 3, 'menuitemradio', false,
         'Смотреть вместе с цилиндром: жидкость обтекает его'),
    '-',
    view('pressure', 'Давление', 4, 'menuitemcheckbox', false),
    view('force', 'Сила', 5, 'menuitemcheckbox', false),
  ]);
  const spacer = document.createElement('div');
  spacer.className = 'spacer';
  const right = document.createElement('button');
  right.className = 'tool';
  right.id = 'right-button';
  right.textContent = own('rightButton');
  right.title = own('rightButtonHint');
  right.addEventListener('click', () => run(() => P.press(1)));
  const language = document.createElement('select');
  language.id = 'language';
  language.setAttribute('aria-label', own('language'));
  for (const [value, name] of [['ru', 'Русский'], ['en', 'English']]) {
    const option = document.createElement('option');
    option.value = value;
    option.textContent = name;
    option.selected = value === LANG;
    language.appendChild(option);
  }
  language.addEventListener('change', () => {
    const url = new URL(location.href);
    url.searchParams.set('lang', language.value);
    location.replace(url.href);
  });
  $('menubar').append(spacer, right, language);
}

// Tooltips of the menu items and the dialog's controls show with the hints on.
function applyTips() {
  for (const li of document.querySelectorAll('li[data-tip]')) li.title = hintsOn ? li.dataset.tip : '';
  for (const el of document.querySelectorAll('#settings [data-tip]')) el.title = hintsOn ? el.dataset.tip : '';
}

// ---- The settings dialog ----------------------------------------------------

// The fields in the program's order of them: radius, number of lines,
// divisor, density, width, height; the check boxes: acceleration, filled
// cylinder, axes, information panel; the colour buttons: cylinder, vectors,
// streamlines, axes.
const FIELD = {radius: 0, lines: 1, divisor: 2, density: 3, width: 4, height: 5};
const CHECK = {speedUp: 0, brush: 1, axes: 2, panel: 3};
const COLOUR = {cylinder: 0, arrows: 1, streamlines: 2, axes: 3};
const MAX_LENGTH = [3, 2, 3, 3, 3, 3];
let pickerColour = '#000000';

function hex(rgb) {
  return '#' + rgb.toString(16).padStart(6, '0');
}

function field(which, label, tip) {
  const row = document.createElement('div');
  row.className = 'row';
  const input = document.createElement('input');
  input.type = 'text';
  input.id = 'edit-' + which;
  input.maxLength = MAX_LENGTH[FIELD[which]];
  input.value = UTF8ToString(P.text(FIELD[which]));
  input.dataset.tip = tip;
  input.addEventListener('input', () => withString(input.value, (at) => P.setText(FIELD[which], at)));
  input.addEventListener('focus', () => P.typing(1));
  if (label) {
    const l = document.createElement('label');
    l.htmlFor = input.id;
    l.textContent = label;
    l.dataset.tip = tip;
    row.appendChild(l);
  } else {
    input.setAttribute('aria-label', tip);
  }
  row.appendChild(input);
  return row;
}

function check(which, text, tip, onChange) {
  const l = document.createElement('label');
  l.className = 'check';
  const box = document.createElement('input');
  box.type = 'checkbox';
  box.id = 'check-' + which;
  box.checked = which === 'hints' ? hintsOn : !!P.checked(CHECK[which]);
  box.addEventListener('focus', () => P.typing(0));
  box.addEventListener('change', () => {
    if (which === 'hints') {
      hintsOn = box.checked;
      applyTips();
      run(() => {});
    } else {
      P.setChecked(CHECK[which], box.checked ? 1 : 0);
    }
    if (onChange) onChange();
  });
  l.dataset.tip = tip;
  l.append(box, document.createTextNode(' ' + text));
  return l;
}

function colourButton(which, text, tip) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'colour';
  button.id = 'colour-' + which;
  button.textContent = text;
  button.style.color = hex(P.colour(COLOUR[which]));
  button.dataset.tip = tip;
  button.setAttribute('aria-label', text + ': ' + tip);
  button.addEventListener('focus', () => P.typing(0));
  button.addEventListener('click', () => {
    const picker = document.createElement('input');
    picker.type = 'color';
    picker.value = pickerColour;
    picker.addEventListener('change', () => {
      pickerColour = picker.value;
      P.setColour(COLOUR[which], parseInt(picker.value.slice(1), 16));
      button.style.color = picker.value;
    });
    picker.click();
  });
  return button;
}

function group(title, children) {
  const set = document.createElement('fieldset');
  const legend = document.createElement('legend');
  legend.textContent = title;
  set.append(legend, ...children);
  return set;
}

function openSettings(view, title) {
  const box = document.createElement('div');
  box.className = 'box';
  box.id = 'settings';
  box.setAttribute('role', 'dialog');
  box.setAttribute('aria-modal', 'true');
  const heading = document.createElement('h2');
  heading.id = 'settings-title';
  heading.textContent = title;
  box.setAttribute('aria-labelledby', heading.id);
  box.appendChild(heading);
  const T = (s) => tr(DIALOG, s);
  if (view === 'fluid') {
    const buttons = document.createElement('div');
    buttons.className = 'row';
    buttons.append(
      colourButton('cylinder', T('Цилиндр'), T('Выбрать цвет цилиндра')),
      colourButton('arrows', T('Вектор'), T('Выбрать цвет векторов скорости и ускорения')),
      colourButton('streamlines', T('Линии тока'), T('Выбрать цвет линий тока')),
      colourButton('axes', T('Оси'), T('Выбрать цвет координатных осей')));
    box.appendChild(group(T('Настройки цвета'), [
      buttons, check('brush', T('Закраска цилиндра'), T('Закрашивать цилиндр его цветом'))]));
    box.appendChild(group(T('Остальные настройки'), [
      field('divisor', T('Делитель скорости и ускорения:'),
            T('Скорость и ускорение — длина вектора в пикселях, делённая на это число (не меньше 5)')),
      field('lines', T('Число линий тока:'), T('Число линий тока в семействе вокруг цилиндра')),
      field('radius', T('Радиус:'), T('Радиус цилиндра в пикселях; действует со следующей установки цилиндра')),
      check('speedUp', T('Движение с ускорением'), T('Задавать после скорости ещё и ускорение цилиндра')),
      field('density', '',
            T('Множитель размера линий тока: чем больше, тем шире семейство вокруг цилиндра (целое число)')),
    ]));
  } else {
    box.append(
      check('panel', T('Информационная панель'), T('Показывать над рисунком строки скорости и ускорения')),
      check('axes', T('Координатные оси'), T('Рисовать координатные оси через точку, где поставлен цилиндр')),
      check('hints', T('Подсказки'), T('Показывать подсказки: что сделают мышь и клавиши, и эти пояснения')),
      field('width', T('Ширина окна:'), T('Ширина рисунка на экране в пикселях; сам рисунок остаётся 810 × 570')),
      field('height', T('Высота окна:'), T('Высота рисунка на экране в пикселях; сам рисунок остаётся 810 × 570')));
  }
  const accept = document.createElement('div');
  accept.className = 'accept';
  const ok = document.createElement('button');
  ok.type = 'button';
  ok.id = 'accept';
  ok.textContent = '✓';
  ok.setAttribute('aria-label', T('Принять настройки и закрыть окно'));
  ok.dataset.tip = T('Принять настройки и закрыть окно');
  ok.addEventListener('focus', () => P.typing(0));
  // Only the accept button closes the dialog, and only when its work is done.
  ok.addEventListener('click', () => {
    let accepted = false;
    run(() => (accepted = P.accept() !== 0));
    // The divisor may have been written back.
    const divisor = $('edit-divisor');
    if (divisor) divisor.value = UTF8ToString(P.text(FIELD.divisor));
    if (accepted) closeModal();
  });
  accept.appendChild(ok);
  box.appendChild(accept);
  showModal('settings', box);
  applyTips();
  const first = box.querySelector('input, button');
  if (first) first.focus();
}

// ---- Boxes over the page ----------------------------------------------------

let returnFocus = null;
let stacked = null;  // a dialog under the error box
function showModal(kind, box) {
  const overlay = $('overlay');
  if (modal && kind === 'error') {
    stacked = {kind: modal, nodes: [...overlay.childNodes]};
    for (const n of stacked.nodes) n.hidden = true;
  } else {
    returnFocus = document.activeElement;
    overlay.replaceChildren();
  }
  overlay.appendChild(box);
  overlay.hidden = false;
  modal = kind;
}

function closeModal() {
  const overlay = $('overlay');
  const was = modal;
  if (was === 'settings') P.typing(0);
  if (stacked) {
    overlay.lastChild.remove();
    for (const n of stacked.nodes) n.hidden = false;
    modal = stacked.kind;
    stacked = null;
    const focus = overlay.querySelector('input, button');
    if (focus) focus.focus();
    return;
  }
  overlay.replaceChildren();
  overlay.hidden = true;
  modal = null;
  if (returnFocus && returnFocus.focus) returnFocus.focus();
  run(() => {});
}

// A box over the page: its title bar, body and row of buttons.
function makeBox(id, role, titleText) {
  const box = document.createElement('div');
  box.className = 'box';
  box.id = id;
  box.setAttribute('role', role);
  box.setAttribute('aria-modal', 'true');
  const title = document.createElement('div');
  title.className = 'title';
  title.id = id + '-title';
  title.textContent = titleText;
  box.setAttribute('aria-labelledby', title.id);
  const body = document.createElement('div');
  body.className = 'body';
  const buttons = document.createElement('div');
  buttons.className = 'buttons';
  box.append(title, body, buttons);
  return {box, body, buttons};
}

function makeButton(id, text, onClick) {
  const button = document.createElement('button');
  button.type = 'button';
  if (id) button.id = id;
  button.textContent = text;
  button.addEventListener('click', onClick);
  return button;
}

function labelled(id, text, control) {
  const row = document.createElement('div');
  const label = document.createElement('label');
  label.htmlFor = id;
  label.textContent = text + ' ';
  control.id = id;
  row.append(label, control);
  return row;
}

function showErrorBox(text) {
  const {box, body, buttons} = makeBox('error-box', 'alertdialog', APPLICATION_TITLE);
  body.classList.add('message');
  body.id = 'error-text';
  body.textContent = text;
  box.setAttribute('aria-describedby', body.id);
  const ok = makeButton('error-ok', own('ok'), () => {
    closeModal();
    if (P) P.errorClosed();
  });
  buttons.appendChild(ok);
  showModal('error', box);
  ok.focus();
}

function openHelp() {
  if (modal) return;
  const H = (s) => tr('app::HelpWindow', s);
  const {box, body, buttons} = makeBox('help', 'dialog', H('Справка'));
  const part = (heading, text) => {
    const p = document.createElement('p');
    const b = document.createElement('b');
    b.textContent = heading;
    p.append(b, document.createElement('br'), document.createTextNode(text));
    body.appendChild(p);
  };
  // The help's texts are the desktop's: the mouse, and the keys the page has
  // (all but copying, recording and leaving).
  const sources = Object.keys(CATALOGUE['app::HelpWindow'] || {});
  const mouse = sources.find((s) => s.startsWith('1. ')) || '';
  const keyLines = sources.find((s) => s.startsWith('Ctrl+S')) || '';
  part(H('Мышь над рисунком'), H(mouse) + '\n' + own('touchHelp'));
  const keys = H(keyLines).split('\n').filter((line) => !/^(Ctrl\+[CRQ]|Alt) /.test(line)).join('\n');
  part(H('Клавиши'), keys);
  const close = makeButton('', own('close'), closeModal);
  buttons.appendChild(close);
  showModal('help', box);
  close.focus();
}

let proposedName = 'Noname.bmp';
function openSave() {
  if (modal) return;
  const {box, body, buttons} = makeBox('save', 'dialog', own('saveTitle'));
  const name = document.createElement('input');
  name.value = proposedName;
  const type = document.createElement('select');
  for (const [value, text] of [['bmp', 'Bitmap (*.bmp)'], ['png', 'PNG (*.png)']]) {
    const option = document.createElement('option');
    option.value = value;
    option.textContent = text;
    type.appendChild(option);
  }
  type.value = /\.png$/i.test(proposedName) ? 'png' : 'bmp';
  type.addEventListener('change', () => {
    name.value = name.value.replace(/\.(bmp|png)$/i, '') + '.' + type.value;
  });
  body.append(labelled('save-name', own('fileName'), name), labelled('save-type', own('fileType'), type));
  // A name is a name, never a path: what a file system cannot take becomes "_".
  const confirm = () => {
    let file = name.value.trim().replace(/[\\/:*?"<>|\u0000-\u001f]/g, '_');
    if (!file) return;
    if (!/\.[^.]+$/.test(file)) file += '.' + type.value;
    proposedName = file;
    closeModal();
    download(file, /\.png$/i.test(file));
  };
  name.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') confirm();
  });
  buttons.append(makeButton('save-ok', own('save'), confirm), makeButton('', own('cancel'), closeModal));
  showModal('save', box);
  name.focus();
  name.setSelectionRange(0, name.value.replace(/\.[^.]+$/, '').length);
}

// The picture with the information lines, as the desktop writes it: BMP from
// the program's bytes, PNG encoded by the browser from its pixels.
function download(file, png) {
  const deliver = (blob) => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = file;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  };
  let bytes = null, w = 0, h = 0;
  run(() => {
    const at = P.exportPicture(png ? 1 : 0);
    const size = P.exportSize();
    bytes = HEAPU8.slice(at, at + size);
    w = P.exportWidth();
    h = P.exportHeight();
  });
  if (!bytes || bytes.length === 0) return;
  if (!png) {
    deliver(new Blob([bytes], {type: 'image/bmp'}));
    return;
  }
  const c = document.createElement('canvas');
  c.width = w;
  c.height = h;
  c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(bytes.buffer), w, h), 0, 0);
  c.toBlob(deliver, 'image/png');
}

// ---- Keys -------------------------------------------------------------------

// The keys of the desktop, by the key's place, so that a Russian layout's
// letters act as the Latin ones.
document.addEventListener('keydown', (e) => {
  if (modal) {
    if (e.key === 'Escape' && modal === 'help') {
      e.preventDefault();
      closeModal();
    } else if ((e.key === 'Escape' || e.key === 'Enter') && modal === 'error') {
      e.preventDefault();
      $('error-ok').click();
    } else if (e.key === 'Escape' && modal === 'save') {
      e.preventDefault();
      closeModal();
    } else if (e.key === 'Tab') {
      trapFocus(e);
    }
    return;
  }
  const inMenu = e.target.closest && e.target.closest('#menubar');
  if (e.ctrlKey && !e.altKey && !e.metaKey) {
    if (e.code === 'KeyS') {
      e.preventDefault();
      closeMenus();
      openSave();
      return;
    }
    const digit = /^Digit([1-6])$/.exec(e.code);
    if (digit) {
      e.preventDefault();
      chooseView(Number(digit[1]) - 1);
    }
    return;
  }
  if (e.key === 'F1') {
    e.preventDefault();
    closeMenus();
    openHelp();
  } else if (e.key === 'Escape' && !inMenu) {
    e.preventDefault();
    run(() => P.escape(pointerOver ? 1 : 0, pointerOver ? pointerOver.x : 0, pointerOver ? pointerOver.y : 0));
  } else if (e.key === ' ' && !inMenu && !/^(BUTTON|SELECT|INPUT)$/.test(e.target.tagName)) {
    e.preventDefault();
    run(() => P.pauseOrResume());
  }
});

// Tab stays within the open box.
function trapFocus(e) {
  const focusable = [...$('overlay').querySelectorAll('input, button, select')].filter((n) => !n.closest('[hidden]'));
  if (focusable.length === 0) return;
  const at = focusable.indexOf(document.activeElement);
  const next = e.shiftKey ? (at <= 0 ? focusable.length - 1 : at - 1) : (at + 1) % focusable.length;
  e.preventDefault();
  focusable[next].focus();
}

window.addEventListener('resize', () => run(() => {}));

// ---- Start ------------------------------------------------------------------

// The program's calls by name.
function bind() {
  const c = (name) => Module['_cf_' + name];
  P = {
    start: c('start'), errorClosed: c('error_closed'), addText: c('add_text'), setSeparator: c('set_separator'),
    activate: c('activate'), move: c('move'), click: c('click'), press: c('press'), escape: c('escape'),
    pauseOrResume: c('pause_or_resume'), view: c('view'), fluid: c('fluid'), wake: c('wake'),
    nextWake: c('next_wake'), text: c('text'), setText: c('set_text'), checked: c('checked'),
    setChecked: c('set_checked'), colour: c('colour'), setColour: c('set_colour'), accept: c('accept'),
    typing: c('typing'), line: c('line'), hint: c('hint'), cursor: c('cursor'),
    informationVisible: c('information_visible'), step: c('step'), areaWidth: c('area_width'),
    areaHeight: c('area_height'), pictureWidth: c('picture_width'), pictureHeight: c('picture_height'),
    picture: c('picture'), shown: c('shown'), pictureGeneration: c('picture_generation'), exportPicture: c('export'),
    exportSize: c('export_size'), exportWidth: c('export_width'), exportHeight: c('export_height'),
  };
}

// The decimal separator of the browser's language.
function decimalSeparator() {
  const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
  const decimal = parts.find((p) => p.type === 'decimal');
  return decimal ? decimal.value.charCodeAt(0) : 46;
}

function start() {
  bind();
  P.start();
  if (LANG === 'en') {
    document.documentElement.lang = 'en';
    for (const [context, texts] of Object.entries(CATALOGUE))
      for (const [source, text] of Object.entries(texts))
        withString(context, (c) => withString(source, (s) => withString(text, (t) => P.addText(c, s, t))));
  }
  P.setSeparator(decimalSeparator());
  buildMenus();
  updateCaption();
  run(() => P.activate());
  window.cylflowReady = true;
}

window.Module = {
  onRuntimeInitialized: start,
  showErrorBox: showErrorBox,
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onAbort: (what) => showErrorBox(String(what)),
};
})();
