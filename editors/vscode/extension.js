// The client of the scenario description files: starts `scenario_tool lsp`
// (the path from the setting scenarioTool.path, by default the name looked up
// in PATH) for the line files *_linea.txt and the train files *_*-.txt, and
// restarts it when the setting changes.
"use strict";

const vscode = require("vscode");
const { LanguageClient } = require("vscode-languageclient/node");

let client;

function serverOptions() {
  const config = vscode.workspace.getConfiguration("scenarioTool");
  const command = config.get("path") || "scenario_tool";
  const args = ["lsp"];
  const errorsUrl = config.get("errorsUrl");
  if (errorsUrl) args.push("--errors-url", errorsUrl);
  return { command, args };
}

async function start() {
  client = new LanguageClient(
    "scenarioTool",
    "scenario_tool lsp",
    serverOptions(),
    {
      documentSelector: [
        { scheme: "file", language: "scenario-linea" },
        { scheme: "file", language: "scenario-treno" },
        { scheme: "untitled", language: "scenario-linea" },
        { scheme: "untitled", language: "scenario-treno" },
      ],
    },
  );
  try {
    await client.start();
  } catch (error) {
    vscode.window.showErrorMessage(
      `Could not start "${serverOptions().command} lsp": ${error.message}. ` +
        "Set scenarioTool.path to the scenario_tool program.",
    );
  }
}

async function stop() {
  if (!client) return;
  const old = client;
  client = undefined;
  try {
    await old.stop();
  } catch {
    // A server that never started has nothing to stop.
  }
}

async function activate(context) {
  context.subscriptions.push(
    vscode.workspace.onDidChangeConfiguration(async (event) => {
      if (!event.affectsConfiguration("scenarioTool")) return;
      await stop();
      await start();
    }),
  );
  await start();
}

function deactivate() {
  return stop();
}

module.exports = { activate, deactivate };
