// Ctrl-D typed into the page's terminal, once per end of input, at each
// question of each program (the rows of the pseudo-terminal's table,
// tests/programs/terminal_end_of_input_test.cpp). On an empty line it is the
// end of input: the read that waits ends with what the end of input gives,
// the next question shows without another key, and the lines typed after it
// reach the reads they were typed for (the terminal's text, display
// included, says so); the program ends with status 0. After typed text it
// hands the text over without a line end and the read goes on: a second
// Ctrl-D ends it, more text and Enter add to it.
//
// runEndOfInputCases(page, address) runs every row on the page served at
// `address`, prints one line per row, and returns how many rows failed.

const CtrlD = '\x04';
const Wait = { timeout: 20000, polling: 10 };

// What the programs write, with '\n' for a line end as the screen's lines
// are taken.
const Sheet = "Saisie d'une voiture :\nMarque = ";
const KindQuestion = 'Type de vehicule (1 : utilitaire, autre : normale) : ';
const Question = 'Saisie nouvelle voiture (STOP ou autre) ? ';
const FleetKind = 'Type du vehicule (1 : utilitaire, autre : normal) ? ';
const Header = '>>> Affichage de la liste des vehicules <<<\n';

function car(brand, age, cv, tax) {
  return `Affichage d'une voiture :\nMarque = ${brand}\nAge = ${age}\nPuissance fiscale = ${cv}\nTaxe = ${tax}\n`;
}

function utility(brand, age, cv, tax, cubage) {
  return `${car(brand, age, cv, tax)}Cubage : ${cubage}\n`;
}

function listing(vehicle, sum) {
  return `${Header}${vehicle === '' ? '' : `**\n${vehicle}`}Somme des taxes = ${sum}\n`;
}

// A step: what the program writes before its read waits, then the keys typed
// there, in groups (Enter as '\n', Ctrl-D as '\x04'); the read must wait again
// before each group.
const line = (text) => `${text}\n`;
const step = (shown, ...keys) => ({ shown, keys });
const Enter = line('');

// carsheet: Alpha, 10, 7 (tax 260).
function carsheetRows() {
  const brand = step(Sheet, line('Alpha'));
  const age = step('Age = ', line('10'));
  const cv = step('Puissance fiscale = ', line('7'));
  return [
    ['at_the_brand', [step(Sheet, CtrlD), age, cv, step(car('', '10', '7', ' 2.6000000000000000E+002'), Enter)]],
    ['at_the_age', [brand, step('Age = ', CtrlD), cv, step(car('Alpha', '0', '7', ' 2.1000000000000000E+002'), Enter)]],
    ['at_the_horsepower',
     [brand, age, step('Puissance fiscale = ', CtrlD), step(car('Alpha', '10', '0', ' 5.0000000000000000E+001'), Enter)]],
    ['at_the_wait_for_enter', [brand, age, cv, step(car('Alpha', '10', '7', ' 2.6000000000000000E+002'), CtrlD)]],
    ['brand_then_ctrl_d_twice',
     [step(Sheet, `Alpha${CtrlD}`, CtrlD), age, cv, step(car('Alpha', '10', '7', ' 2.6000000000000000E+002'), Enter)]],
    ['digit_ctrl_d_then_the_rest',
     [brand, step('Age = ', `1${CtrlD}`, line('0')), cv, step(car('Alpha', '10', '7', ' 2.6000000000000000E+002'), Enter)]],
    ['digit_then_ctrl_d_twice',
     [brand, step('Age = ', `1${CtrlD}`, CtrlD), cv, step(car('Alpha', '1', '7', ' 2.1500000000000000E+002'), Enter)]],
  ].map(([name, steps]) => ({ name: `carsheet/${name}`, program: 'carsheet', steps }));
}

// carkinds and carswitch: 1, Beta, 4, 9, 2000. A utility vehicle's tax is the
// car's in carkinds (`carTax`), its own in carswitch.
function kindRows(program, ownTax) {
  const tax = (carTax, utilityTax) => (ownTax ? utilityTax : carTax);
  const kind = step(KindQuestion, line('1'));
  const brand = step(Sheet, line('Beta'));
  const age = step('Age = ', line('4'));
  const cv = step('Puissance fiscale = ', line('9'));
  const cubage = step('Cubage : ', line('2000'));
  const fullTax = tax(' 2.9000000000000000E+002', ' 3.1000000000000000E+002');
  return [
    ['at_the_kind', [step(KindQuestion, CtrlD), brand, age, cv, step(car('Beta', '4', '9', ' 2.9000000000000000E+002'), Enter)]],
    ['at_the_brand', [kind, step(Sheet, CtrlD), age, cv, cubage, step(utility('', '4', '9', fullTax, '2000'), Enter)]],
    ['at_the_age',
     [kind, brand, step('Age = ', CtrlD), cv, cubage,
      step(utility('Beta', '0', '9', tax(' 2.7000000000000000E+002', ' 2.9000000000000000E+002'), '2000'), Enter)]],
    ['at_the_horsepower',
     [kind, brand, age, step('Puissance fiscale = ', CtrlD), cubage,
      step(utility('Beta', '4', '0', tax(' 2.0000000000000000E+001', ' 4.0000000000000000E+001'), '2000'), Enter)]],
    ['at_the_cubage',
     [kind, brand, age, cv, step('Cubage : ', CtrlD), step(utility('Beta', '4', '9', ' 2.9000000000000000E+002', '0'), Enter)]],
    ['at_the_wait_for_enter', [kind, brand, age, cv, cubage, step(utility('Beta', '4', '9', fullTax, '2000'), CtrlD)]],
    ['kind_digit_then_ctrl_d_twice',
     [step(KindQuestion, `1${CtrlD}`, CtrlD), brand, age, cv, cubage, step(utility('Beta', '4', '9', fullTax, '2000'), Enter)]],
  ].map(([name, steps]) => ({ name: `${program}/${name}`, program, steps }));
}

// carfleet: oui, kind 1, Beta, 4, 9, 2000, then STOP (tax 310).
function carfleetRows() {
  const oui = step(Question, line('oui'));
  const kind = step(FleetKind, line('1'));
  const brand = step(Sheet, line('Beta'));
  const age = step('Age = ', line('4'));
  const cv = step('Puissance fiscale = ', line('9'));
  const cubage = step('Cubage : ', line('2000'));
  const stop = step(Question, line('STOP'));
  const empty = listing('', ' 0.0000000000000000E+000');
  const full = listing(utility('Beta', '4', '9', ' 3.1000000000000000E+002', '2000'), ' 3.1000000000000000E+002');
  const withUtility = (brandShown, ageShown, cvShown, tax, cubageShown) =>
    listing(utility(brandShown, ageShown, cvShown, tax, cubageShown), tax);
  return [
    ['at_the_question', [step(Question, CtrlD), step(empty, Enter)]],
    ['at_the_kind',
     [oui, step(FleetKind, CtrlD), brand, age, cv, stop,
      step(listing(car('Beta', '4', '9', ' 2.9000000000000000E+002'), ' 2.9000000000000000E+002'), Enter)]],
    ['at_the_brand',
     [oui, kind, step(Sheet, CtrlD), age, cv, cubage, stop,
      step(withUtility('', '4', '9', ' 3.1000000000000000E+002', '2000'), Enter)]],
    ['at_the_age',
     [oui, kind, brand, step('Age = ', CtrlD), cv, cubage, stop,
      step(withUtility('Beta', '0', '9', ' 2.9000000000000000E+002', '2000'), Enter)]],
    ['at_the_horsepower',
     [oui, kind, brand, age, step('Puissance fiscale = ', CtrlD), cubage, stop,
      step(withUtility('Beta', '4', '0', ' 4.0000000000000000E+001', '2000'), Enter)]],
    ['at_the_cubage',
     [oui, kind, brand, age, cv, step('Cubage : ', CtrlD), stop,
      step(withUtility('Beta', '4', '9', ' 2.9000000000000000E+002', '0'), Enter)]],
    ['at_the_next_question', [oui, kind, brand, age, cv, cubage, step(Question, CtrlD), step(full, Enter)]],
    ['at_the_wait_for_enter', [oui, kind, brand, age, cv, cubage, stop, step(full, CtrlD)]],
    ['stop_then_ctrl_d_twice', [step(Question, `STOP${CtrlD}`, CtrlD), step(empty, Enter)]],
    ['answer_ctrl_d_then_the_rest',
     [step(Question, `ou${CtrlD}`, line('i')), kind, brand, age, cv, cubage, stop, step(full, Enter)]],
  ].map(([name, steps]) => ({ name: `carfleet/${name}`, program: 'carfleet', steps }));
}

const Rows = [...carsheetRows(), ...kindRows('carkinds', false), ...kindRows('carswitch', true), ...carfleetRows()];

// What the terminal echoes of typed keys: the text, Enter as a line end,
// Ctrl-D nothing.
function echoed(keys) {
  return keys.replaceAll(CtrlD, '');
}

// The terminal's lines for a stream of output and echo, as screenText()
// takes them: without trailing blanks or trailing empty lines.
function linesOf(stream) {
  const lines = stream.split('\n').map((text) => text.trimEnd());
  while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  return lines;
}

async function typeKeys(page, keys) {
  for (const key of keys) {
    if (key === '\n') {
      await page.keyboard.press('Enter');
    } else if (key === CtrlD) {
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyD');
      await page.keyboard.up('Control');
    } else {
      await page.keyboard.sendCharacter(key);
    }
  }
}

function state(page) {
  return page.evaluate(() => ({
    ended: window.vehicules.session()?.ended,
    status: window.vehicules.session()?.status,
    shown: document.getElementById('status').textContent,
    screen: window.vehicules.screenText(),
  }));
}

const listed = (lines) => lines.map((text) => `  ${text}`).join('\n');

async function runRow(page, address, row) {
  await page.goto(`${address}?program=${row.program}`);
  let stream = '';
  for (const { shown, keys } of row.steps) {
    stream += shown;
    for (const group of keys) {
      // The read waits, and the screen is what was written and typed so far
      // (the terminal draws a moment after the program writes).
      const expected = linesOf(stream);
      const waits = await page.waitForFunction((lines) => {
        const session = window.vehicules.session();
        return session !== null && !session.ended && session.waiting && window.vehicules.drawn()
          && JSON.stringify(window.vehicules.screenText()) === JSON.stringify(lines);
      }, Wait, expected).then(() => true, () => false);
      if (!waits) {
        const now = await state(page);
        return [`${now.ended ? 'ended' : 'no wait'} before ${JSON.stringify(group)}; terminal\n${listed(now.screen)}\n`
                + ` expected\n${listed(expected)}`];
      }
      await typeKeys(page, group);
      stream += echoed(group);
    }
  }
  const expected = linesOf(stream);
  await page.waitForFunction((lines) => window.vehicules.session().ended && window.vehicules.drawn()
    && JSON.stringify(window.vehicules.screenText()) === JSON.stringify(lines), Wait, expected).catch(() => {});
  const result = await state(page);
  const failures = [];
  if (!result.ended || result.status !== 0 || result.shown !== 'Programme terminé : statut 0') {
    failures.push(`ended ${result.ended}, status ${result.status}, shown ${JSON.stringify(result.shown)}`);
  }
  if (JSON.stringify(result.screen) !== JSON.stringify(expected)) {
    failures.push(`terminal\n${listed(result.screen)}\n expected\n${listed(expected)}`);
  }
  return failures;
}

export async function runEndOfInputCases(page, address) {
  let failed = 0;
  for (const row of Rows) {
    let failures;
    try {
      failures = await runRow(page, address, row);
    } catch (error) {
      failures = [String(error)];
    }
    console.log(`${failures.length === 0 ? 'ok  ' : 'FAIL'} ${row.name}, Ctrl-D typed`);
    for (const failure of failures) console.log(`  ${failure}`);
    failed += failures.length === 0 ? 0 : 1;
  }
  return failed;
}
