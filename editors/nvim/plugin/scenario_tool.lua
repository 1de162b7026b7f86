-- The scenario description files in Neovim: the line files *_linea.txt and
-- the train files *_*-.txt get the filetypes scenario_linea and
-- scenario_treno, are read and written as Windows-1252 (cp1252, or latin1
-- where Neovim has no iconv), and are checked as the author types by
-- `scenario_tool lsp` through Neovim's built-in client, one server for each
-- folder (a folder holds a scenario's pair of files).
--
-- Settings, before the plugin loads:
--   vim.g.scenario_tool_cmd = { "/path/to/scenario_tool", "lsp" }  -- default: from PATH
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

-- Neovim 0.8 and later reuse a client of the same name and folder through
-- vim.lsp.start; on 0.7 the plugin keeps one client a folder itself.
local clients = {}
local function start(buf)
  local name = vim.api.nvim_buf_get_name(buf)
  local config = {
    name = "scenario_tool",
    cmd = vim.g.scenario_tool_cmd or { "scenario_tool", "lsp" },
    root_dir = vim.fn.fnamemodify(name, ":p:h"),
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
