// One match of the level editor's difficulty estimate, in a worker beside the page: a copy of the
// game of its own plays `ragfight sim --level /estimate.level --autoplay --seed N` and posts back
// what it printed, so the editor's frames in the page never wait for it. The page sends
// {level, seed} and ends the worker once the answer {output} is in.
"use strict";

self.onmessage = (event) => {
  const { level, seed } = event.data;
  const lines = [];
  let answered = false;
  const answer = () => {
    if (answered) return;
    answered = true;
    self.postMessage({ output: lines.join("\n") });
  };
  self.Module = {
    // A round lasts at most its time limit; the run is given more than that to end.
    arguments: ["sim", "--level", "/estimate.level", "--autoplay", "--seed", String(seed), "--seconds", "400",
      "--content", "/content"],
    print: (text) => lines.push(text),
    printErr: () => {},
    preRun: [() => self.Module.FS.writeFile("/estimate.level", level)],
    postRun: [answer],
    onAbort: () => {
      lines.length = 0;
      answer();
    },
    locateFile: (path) => path,
  };
  importScripts("ragfight.js");
};
