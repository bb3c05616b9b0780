// The question's machine and prices handed to a module, the page's and the worker's alike: each
// answers {} or {field, message} for the setting it refuses.

export function setMachine(module, s) {
  return JSON.parse(module.UTF8ToString(module.ccall('web_set_machine', 'number',
    ['string', 'string', 'number', 'number'], [s.rules, s.rulesName, s.scale, s.add])));
}

export function setPrices(module, s) {
  return JSON.parse(module.UTF8ToString(module.ccall('web_set_prices', 'number',
    ['number', 'number', 'number', 'string'], [s.target, s.cokePrice, s.equipmentPrice, s.buys])));
}
