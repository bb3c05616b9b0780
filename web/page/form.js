// The form built from the program's question table: a control for each kind of question, read
// back as the command line's values, each refusal shown under its field and tied to it.

const $ = (id) => document.getElementById(id);

// Kinds whose answer is one whole or real number typed in a field.
const NUMBER_KINDS = new Set(['level', 'count', 'real', 'seed', 'budget', 'price', 'real bonus']);

function fieldShell(question, texts) {
  const field = document.createElement('div');
  field.className = 'field';
  field.id = `field-${question.name}`;
  const error = document.createElement('p');
  error.className = 'range';
  error.id = `${question.name}-range`;
  error.textContent = format(texts.pageInvalid, question.accepts);
  error.hidden = true;
  return { field, error };
}

function label(question, texts, forId) {
  const element = document.createElement('label');
  element.htmlFor = forId;
  element.textContent = texts[question.label].trim();
  return element;
}

function numberControl(question, texts) {
  const { field, error } = fieldShell(question, texts);
  const input = document.createElement('input');
  input.id = question.name;
  input.name = question.name;
  input.inputMode = question.real ? 'decimal' : 'numeric';
  input.value = question.default;
  field.append(label(question, texts, input.id), input, error);
  return field;
}

function yesNoControl(question, texts) {
  const { field, error } = fieldShell(question, texts);
  field.classList.add('check');
  const input = document.createElement('input');
  input.type = 'checkbox';
  input.id = question.name;
  input.name = question.name;
  input.checked = question.default === '1';
  // A value from an address that is neither 0 nor 1 stays refused until the box is touched.
  input.addEventListener('change', () => { delete input.dataset.refused; });
  const row = document.createElement('div');
  row.className = 'check-row';
  row.append(input, label(question, texts, input.id));
  field.append(row, error);
  return field;
}

// LEVEL=PRICE pairs, as many as the player adds.
function levelPriceControl(question, texts) {
  const { field, error } = fieldShell(question, texts);
  const legend = document.createElement('p');
  legend.className = 'legend';
  legend.id = `${question.name}-legend`;
  legend.textContent = texts[question.label].trim();
  const list = document.createElement('div');
  list.id = question.name;
  list.className = 'pairs';
  list.setAttribute('role', 'group');
  list.setAttribute('aria-labelledby', legend.id);
  const add = document.createElement('button');
  add.type = 'button';
  add.textContent = texts.pageAddLevelPrice.trim();
  add.addEventListener('click', () => addLevelPrice(list, '', ''));
  field.append(legend, list, add, error);
  return field;
}

function addLevelPrice(list, level, price) {
  const n = list.children.length;
  const row = document.createElement('div');
  row.className = 'pair';
  for (const [part, value] of [['level', level], ['price', price]]) {
    const input = document.createElement('input');
    input.inputMode = 'numeric';
    input.className = part;
    input.value = value;
    input.setAttribute('aria-label', `${part === 'level' ? '+' : ''}${n + 1} ${part}`);
    row.append(input);
  }
  list.append(row);
}

// A rules file chosen or pasted: its TOML is what the question carries.
function rulesControl(question, texts) {
  const { field, error } = fieldShell(question, texts);
  const text = document.createElement('textarea');
  text.id = question.name;
  text.name = question.name;
  text.rows = 6;
  const file = document.createElement('input');
  file.type = 'file';
  file.id = `${question.name}-file`;
  file.accept = '.toml,text/plain';
  file.addEventListener('change', async () => {
    if (!file.files[0]) return;
    text.value = await file.files[0].text();
    // Its messages name the file chosen, until the player edits the text.
    text.dataset.fileName = file.files[0].name;
    text.dispatchEvent(new Event('input', { bubbles: true }));
  });
  text.addEventListener('input', (event) => {
    if (event.isTrusted) delete text.dataset.fileName;
  });
  const fileLabel = label(question, texts, file.id);
  const textLabel = document.createElement('label');
  textLabel.htmlFor = text.id;
  textLabel.textContent = texts.pageRulesFile.trim();
  field.append(fileLabel, file, textLabel, text, error);
  return field;
}

// One field for each question, before the buttons.
export function buildForm(form, questions, texts) {
  const actions = form.querySelector('.actions');
  for (const question of questions) {
    let field;
    if (question.kind === 'yes/no') field = yesNoControl(question, texts);
    else if (question.kind === 'level=price') field = levelPriceControl(question, texts);
    else if (question.kind === 'rules file') field = rulesControl(question, texts);
    else if (NUMBER_KINDS.has(question.kind)) field = numberControl(question, texts);
    else continue;
    actions.before(field);
  }
}

// The field's value as the address carries it.
export function rawValue(question) {
  const control = $(question.name);
  if (question.kind === 'yes/no')
    return control.dataset.refused ?? (control.checked ? '1' : '0');
  if (question.kind === 'level=price')
    return [...control.querySelectorAll('.pair')]
      .map((row) => `${row.querySelector('.level').value.trim()}=${row.querySelector('.price').value.trim()}`)
      .filter((pair) => pair !== '=');
  return control.value.trim();
}

// Sets the field from an address's text (an array for LEVEL=PRICE).
export function setRawValue(question, value) {
  const control = $(question.name);
  if (question.kind === 'yes/no') {
    control.checked = value === '1';
    if (value === '0' || value === '1') delete control.dataset.refused;
    else control.dataset.refused = value;
  } else if (question.kind === 'level=price') {
    control.replaceChildren();
    for (const pair of [].concat(value)) {
      const [level, price] = pair.split('=');
      addLevelPrice(control, level ?? '', price ?? '');
    }
  } else {
    control.value = value;
  }
}

// The value read as the command line reads it: a number, '' for a blank optional field, the text
// of a rules file, the list of pairs; null when refused.
export function readValue(module, question) {
  const raw = rawValue(question);
  const check = (value) =>
    !Number.isNaN(module.ccall('web_check', 'number', ['string', 'string'], [question.name, value]));
  if (question.kind === 'rules file') return raw;
  if (question.kind === 'level=price') return raw.every(check) ? raw : null;
  if (raw === '' && question.optional) return '';
  const value = module.ccall('web_check', 'number', ['string', 'string'], [question.name, raw]);
  return Number.isNaN(value) ? null : value;
}

// The name a rules file's messages give it: the file chosen, or `pasted` for text typed in.
export function rulesFileName(question, pasted) {
  return $(question.name).dataset.fileName || pasted;
}

// Shows or clears the field's refusal; the message is tied to the control it is about. `message`,
// when given, says why instead of the field's range (a rules file's line, a bonus's).
export function markField(question, valid, message = '') {
  const control = $(question.name);
  const error = $(`${question.name}-range`);
  error.dataset.range ??= error.textContent;
  error.textContent = message || error.dataset.range;
  $(`field-${question.name}`).classList.toggle('invalid', !valid);
  error.hidden = valid;
  if (valid) {
    control.removeAttribute('aria-invalid');
    control.removeAttribute('aria-describedby');
  } else {
    control.setAttribute('aria-invalid', 'true');
    control.setAttribute('aria-describedby', `${question.name}-range`);
  }
}

// printf as the texts use it: %d, %u, %[width].[precision]lf, %s and %%.
export function format(template, ...args) {
  let next = 0;
  return template.replace(/%([-+ 0]*)(\d*)(?:\.(\d+))?l{0,2}([dufs%])/g,
    (all, flags, width, precision, conversion) => {
      if (conversion === '%') return '%';
      const value = args[next++];
      let text = conversion === 's' ? String(value)
        : conversion === 'f' ? Number(value).toFixed(precision === undefined ? 6 : +precision)
          : String(Math.trunc(value));
      if (flags.includes('+') && conversion !== 's' && value >= 0) text = '+' + text;
      return text.padStart(+width || 0, flags.includes('0') ? '0' : ' ');
    });
}
