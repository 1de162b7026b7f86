-- The scenario description files in Neovim: the line files *_linea.txt and
-- the train files *_*-.txt get the filetypes scenario_linea and
-- scenario_treno (coloured by syntax/, made from the grammar table), are read
-- and written as Windows-1252 (cp1252, or latin1 where Neovim has no iconv),
-- and are checked as the author types by `scenario_tool lsp` through Neovim's
-- built-in client, one server for each folder (a folder holds a scenario's
-- pair of files). Where the server is attached, buffer-local keys in
-- Neovim's usual style reach it, and 'omnifunc' completes its keywords.
--
-- Settings, before a description file is opened; each is one line (the
-- lines setting vim.g.scenario_tool are alternatives: one table may hold
-- several of their keys):
--   vim.g.scenario_tool_cmd = { "/path/to/scenario_tool", "lsp" }  -- default: from PATH
--   vim.g.scenario_tool = { keys = false }                 -- none of the keys
--   vim.g.scenario_tool = { keys = { code_action = false } }  -- one key off (or another lhs)
-- The keys, by their names in `keys`: hover K, definition gd, code_action
-- <leader>ca, prev_diagnostic [d, next_diagnostic ]d.
--   vim.g.scenario_tool = { omnifunc = false }             -- 'omnifunc' left alone
--   vim.g.scenario_tool = { debounce = 150 }               -- ms before an edit is sent (20)
--   vim.g.scenario_tool = { errors_url = "https://..." }   -- the codes' links (false: relative)
if vim.g.loaded_scenario_tool then
  return
end
vim.g.loaded_scenario_tool = true

local patterns = { "*_linea.txt", "*_*-.txt" }
local encoding = vim.fn.has("iconv") == 1 and "cp1252" or "latin1"
local group = vim.api.nvim_create_augroup("scenario_tool", { clear = true })

local function filetype(name)
  return name:match("_linea%.txt$") and "scenario_linea" or "scenario_treno"
end

-- Moves to the next (1) or previous (-1) diagnostic and shows it: through
-- vim.diagnostic.jump where Neovim has it (0.11), goto_next/goto_prev before.
local function diagnostic(count)
  if vim.diagnostic.jump then
    vim.diagnostic.jump({ count = count, float = true })
  elseif count > 0 then
    vim.diagnostic.goto_next()
  else
    vim.diagnostic.goto_prev()
  end
end

-- The keys set where the server attaches, by what they do; a setting of
-- `false` leaves one unset, a string maps another key.
local keys = {
  { name = "hover", lhs = "K", rhs = function() vim.lsp.buf.hover() end,
    desc = "scenario_tool: what the field under the cursor is" },
  { name = "definition", lhs = "gd", rhs = function() vim.lsp.buf.definition() end,
    desc = "scenario_tool: the places the entry or diagnostic concerns" },
  { name = "code_action", lhs = "<leader>ca", rhs = function() vim.lsp.buf.code_action() end,
    desc = "scenario_tool: the quick fixes of the diagnostics here" },
  { name = "prev_diagnostic", lhs = "[d", rhs = function() diagnostic(-1) end,
    desc = "scenario_tool: the previous diagnostic" },
  { name = "next_diagnostic", lhs = "]d", rhs = function() diagnostic(1) end,
    desc = "scenario_tool: the next diagnostic" },
}

local function settings()
  local s = vim.g.scenario_tool
  return type(s) == "table" and s or {}
end

local function on_attach(_, buf)
  local s = settings()
  if s.omnifunc ~= false then
    vim.bo[buf].omnifunc = "v:lua.vim.lsp.omnifunc"
  end
  if s.keys == false then
    return
  end
  local chosen = type(s.keys) == "table" and s.keys or {}
  for _, key in ipairs(keys) do
    local lhs = chosen[key.name]
    if lhs == nil then
      lhs = key.lhs
    end
    if lhs then
      vim.keymap.set("n", lhs, key.rhs, { buffer = buf, silent = true, desc = key.desc })
    end
  end
end

-- The errors catalogue the diagnostics' codes link to: where the package
-- installs it (the plugin in <prefix>/share/nvim/site, the documentation in
-- <prefix>/share/doc/<name>/docs), or the checkout's docs/ when the plugin is
-- read from editors/nvim of one; none found, the server's relative link.
local plugin_root = vim.fn.fnamemodify(vim.fn.resolve(debug.getinfo(1, "S").source:sub(2)), ":p:h:h")
local function errors_url()
  local s = settings()
  if s.errors_url ~= nil then
    return s.errors_url or nil
  end
  for _, relative in ipairs({
    "/../../doc/genera_scenario/docs/errors.md",
    "/../../doc/genera-scenario/docs/errors.md",
    "/../../docs/errors.md",
  }) do
    local path = vim.fn.simplify(plugin_root .. relative)
    if vim.fn.filereadable(path) == 1 then
      return vim.uri_from_fname(path)
    end
  end
  return nil
end

local function command()
  local cmd = vim.deepcopy(vim.g.scenario_tool_cmd or { "scenario_tool", "lsp" })
  local url = errors_url()
  if url and not vim.tbl_contains(cmd, "--errors-url") then
    vim.list_extend(cmd, { "--errors-url", url })
  end
  return cmd
end

-- Neovim 0.8 and later reuse a client of the same name and folder through
-- vim.lsp.start; on 0.7 the plugin keeps one client a folder itself.
local clients = {}
local function start(buf)
  local name = vim.api.nvim_buf_get_name(buf)
  local config = {
    name = "scenario_tool",
    cmd = command(),
    root_dir = vim.fn.fnamemodify(name, ":p:h"),
    on_attach = on_attach,
    -- The server answers in a few milliseconds: edits wait only long enough
    -- to go together while the author types.
    flags = { debounce_text_changes = settings().debounce or 20 },
  }
  if vim.lsp.start then
    vim.lsp.start(config, { bufnr = buf })
    return
  end
  local id = clients[config.root_dir]
  if not id or not vim.lsp.get_client_by_id(id) then
    id = vim.lsp.start_client(config)
    clients[config.root_dir] = id
  end
  if id then
    vim.lsp.buf_attach_client(buf, id)
  end
end

-- The files are read as Windows-1252 whatever bytes they hold: a file of
-- plain ASCII would otherwise be taken for UTF-8 and saved so.
local saved_fileencodings
vim.api.nvim_create_autocmd("BufReadPre", {
  group = group,
  pattern = patterns,
  callback = function()
    saved_fileencodings = vim.o.fileencodings
    vim.o.fileencodings = encoding
  end,
})
vim.api.nvim_create_autocmd({ "BufReadPost", "BufNewFile" }, {
  group = group,
  pattern = patterns,
  callback = function(args)
    if saved_fileencodings then
      vim.o.fileencodings = saved_fileencodings
      saved_fileencodings = nil
    end
    if vim.bo[args.buf].fileencoding ~= encoding then
      vim.bo[args.buf].fileencoding = encoding
    end
    vim.bo[args.buf].filetype = filetype(args.file)
    vim.bo[args.buf].commentstring = "- %s"
    start(args.buf)
  end,
})
