// The form built from the program's question table: the control each question names, read back
// as the texts the address carries, each refusal the module gives shown under its field and tied
// to it.

const $ = (id) => document.getElementById(id);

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

// A file chosen or pasted: its text is what the question carries. `accept` the files offered,
// `pasteLabel` the name of the text over the box, `pastedName` the name of what its messages
// and its group's summary call a text typed in.
function fileControl(question, texts, accept, pasteLabel, pastedName) {
  const { field, error } = fieldShell(question, texts);
  const text = document.createElement('textarea');
  text.id = question.name;
  text.name = question.name;
  text.rows = 6;
  text.dataset.pastedName = texts[pastedName].trim();
  const file = document.createElement('input');
  file.type = 'file';
  file.id = `${question.name}-file`;
  file.accept = accept;
  file.addEventListener('change', async () => {
    if (!file.files[0]) return;
    // Read only one byte past the cap: the module refuses that as too large, by name.
    text.value = await file.files[0].slice(0, question.maxBytes + 1).text();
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
  textLabel.textContent = texts[pasteLabel].trim();
  field.append(fileLabel, file, textLabel, text, error);
  return field;
}

// The name a file's box gives its text: the file chosen, or what a text typed in is called.
const nameOfFile = (box) => box.dataset.fileName || box.dataset.pastedName;

// A rules file: its TOML.
function rulesControl(question, texts) {
  return fileControl(question, texts, '.toml,text/plain', 'pageRulesFile', 'pageRulesPasted');
}

// A player's log: its CSV.
function logControl(question, texts) {
  return fileControl(question, texts, '.csv,text/csv,text/plain', 'pageLogFile', 'pageLogPasted');
}

const CONTROLS = {
  number: numberControl,
  'yes/no': yesNoControl,
  'level=price': levelPriceControl,
  'rules file': rulesControl,
  'log file': logControl,
};

// A folded group of fields under its heading, its summary line below the heading.
function group(heading, texts) {
  const details = document.createElement('details');
  details.className = 'group';
  details.id = `group-${heading}`;
  const summary = document.createElement('summary');
  const title = document.createElement('span');
  title.className = 'group-heading';
  title.textContent = texts[heading].trim();
  const values = document.createElement('span');
  values.className = 'group-values';
  values.id = `${details.id}-values`;
  summary.append(title, values);
  const fields = document.createElement('div');
  fields.className = 'group-fields';
  details.append(summary, fields);
  return details;
}

// One field for each question, in the module's order: those of no group in `lead`, beside the
// answer, the others folded in their groups in `groups`.
export function buildForm(lead, groups, questions, texts) {
  for (const question of questions) {
    const field = CONTROLS[question.control](question, texts);
    if (!question.group) {
      lead.append(field);
      continue;
    }
    const details = document.getElementById(`group-${question.group}`) ??
      groups.appendChild(group(question.group, texts));
    details.querySelector('.group-fields').append(field);
  }
}

// The value a folded group's summary shows for the question: its short name and its value, its
// short name alone for a box ticked, nothing for one blank or not ticked.
function shortValue(question, texts) {
  const name = texts[question.short].trim();
  const value = rawValue(question);
  if (question.control === 'yes/no') return value === '1' ? name : '';
  if (question.control === 'level=price') return value.length > 0 ? `${name} ${value.join(' ')}` : '';
  if (value === '') return '';
  if (question.control === 'rules file' || question.control === 'log file')
    return `${name} ${nameOfFile($(question.name))}`;
  return `${name} ${value}`;
}

// Each folded group's summary line: the values given in it, in short.
export function summarizeGroups(questions, texts) {
  const given = new Map();
  for (const question of questions.filter((q) => q.group)) {
    const values = given.get(question.group) ?? [];
    const shown = shortValue(question, texts);
    if (shown) values.push(shown);
    given.set(question.group, values);
  }
  for (const [heading, values] of given)
    $(`group-${heading}-values`).textContent =
      values.length > 0 ? values.join('、') : texts.pageGroupNothing.trim();
}

// The field's value as the address carries it.
export function rawValue(question) {
  const control = $(question.name);
  if (question.control === 'yes/no')
    return control.dataset.refused ?? (control.checked ? '1' : '0');
  if (question.control === 'level=price')
    return [...control.querySelectorAll('.pair')]
      .map((row) => `${row.querySelector('.level').value.trim()}=${row.querySelector('.price').value.trim()}`)
      .filter((pair) => pair !== '=');
  return control.value.trim();
}

// Sets the field from an address's text (an array for LEVEL=PRICE).
export function setRawValue(question, value) {
  const control = $(question.name);
  if (question.control === 'yes/no') {
    control.checked = value === '1';
    if (value === '0' || value === '1') delete control.dataset.refused;
    else control.dataset.refused = value;
  } else if (question.control === 'level=price') {
    control.replaceChildren();
    for (const pair of [].concat(value)) {
      const [level, price] = pair.split('=');
      addLevelPrice(control, level ?? '', price ?? '');
    }
  } else {
    control.value = value;
  }
}

// Every field's text by its question's name: the request the module reads.
export function formAnswers(questions) {
  return Object.fromEntries(questions.map((q) => [q.name, rawValue(q)]));
}

// The name the messages of a file of `control` give it.
export function fileName(questions, control) {
  return nameOfFile($(questions.find((q) => q.control === control).name));
}

// Shows the module's refusal under the field, tied to the control it is about, or clears it when
// there is none.
export function markField(question, message) {
  const control = $(question.name);
  const error = $(`${question.name}-range`);
  const field = $(`field-${question.name}`);
  const valid = message === undefined;
  if (!valid) error.textContent = message;
  // A field newly refused is shown, its group unfolded; the player may fold it again.
  if (!valid && !field.classList.contains('invalid')) field.closest('details')?.setAttribute('open', '');
  field.classList.toggle('invalid', !valid);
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
