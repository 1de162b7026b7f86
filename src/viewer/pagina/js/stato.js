// The page's one state: the models, the view, and what the last frame drew
// (features, labels, hover targets) for the pointer and the tests.

const stato = {
  modello: null,     // the latest model
  buono: null,       // the latest model that compiled
  inizio: 0,         // the view, in metres
  fine: 1000,
  generazione: 0,
  puntatore: null,   // metre under the pointer
  evidenza: null,    // the feature or cell a diagnostic pointed at
  disegnati: {},     // kind -> features drawn in the last frame
  piegati: {},       // kind -> whether they were folded, cells too narrow to tell apart
  etichette: [],     // labels of the last frame, where they stand
  ignoti: [],        // stretches drawn as unknown in the last frame
  zone: [],          // hover targets of the last frame
  tavolozza: {},     // key -> legend entry: the colours drawn with
  legenda: [],       // the legend's entries shown
  piantaNomi: [],    // stations named on the plan in the last frame, {nome, x0, x1, y0, y1}
  piantaPiegati: [], // stations the plan had no room to name
  piantaTratto: null, // the box of the stretch in view on the plan
  trascina: null,
  richiesta: false,
  pronto: false,
  chiesti: [],       // the places asked of the editor: {file, line, status}
  durata: 0,         // of the last drawing, in milliseconds
};
