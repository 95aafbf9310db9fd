<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>foldrune::About</name>
    <message>
        <source>软件制作：Quindlo软件</source>
        <translation>Made by: Quindlo Software</translation>
    </message>
    <message>
        <source>欢迎您定制软件。</source>
        <translation>Custom software is welcome.</translation>
    </message>
    <message>
        <source>此时系统信息不可用</source>
        <translation>System information is not available at this time</translation>
    </message>
    <message>
        <source>关于 %1</source>
        <translation>About %1</translation>
    </message>
    <message>
        <source>版本 %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>本机操作系统：%1</source>
        <translation>Operating system: %1</translation>
    </message>
    <message>
        <source>网址：%1</source>
        <translation>Web address: %1</translation>
    </message>
    <message>
        <source>%1 V%2-Quindlo软件</source>
        <translation>%1 V%2 - Quindlo Software</translation>
    </message>
</context>
<context>
    <name>foldrune::BusyPanel</name>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>用时 %1 秒</source>
        <translation>%1 s elapsed</translation>
    </message>
    <message>
        <source>已统计 %1 个目录、%2 个文件，</source>
        <translation>%1 folders and %2 files counted, </translation>
    </message>
</context>
<context>
    <name>foldrune::Catalogue</name>
    <message>
        <source>该文件夹现在不可用（磁盘未连接或未挂载），扫描和统计时跳过。</source>
        <translation>This folder is not available now (its disk is not connected or not mounted); scans and counts skip it.</translation>
    </message>
</context>
<context>
    <name>foldrune::CatalogueCommands</name>
    <message>
        <source>排除规则</source>
        <translation>Exclusion Rules</translation>
    </message>
    <message>
        <source>扫描和统计以下目录时略过这些名称的文件和文件夹（每行一个，可用 * 和 ?，例如 node_modules、.git、*.tmp）：
%1</source>
        <translation>Skip files and folders with these names when scanning and counting the folder below (one per line, * and ? allowed, e.g. node_modules, .git, *.tmp):
%1</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>排除规则无法保存：%1</source>
        <translation>The exclusion rules could not be saved: %1</translation>
    </message>
</context>
<context>
    <name>foldrune::Columns</name>
    <message>
        <source>扩展名</source>
        <translation>Extension</translation>
    </message>
    <message>
        <source>文件夹说明</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>文件夹路径</source>
        <translation>Folder path</translation>
    </message>
    <message>
        <source>大小(KB)</source>
        <translation>Size (KB)</translation>
    </message>
    <message>
        <source>子目录总数 </source>
        <translation>Subfolders </translation>
    </message>
    <message>
        <source>文件总数</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>下层目录数</source>
        <translation>Direct subfolders</translation>
    </message>
    <message>
        <source>下层文件数</source>
        <translation>Direct files</translation>
    </message>
    <message>
        <source>文件名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>创建时间</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>已存在(小时)</source>
        <translation>Age (hours)</translation>
    </message>
    <message>
        <source>所在目录</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>子目录总数</source>
        <translation>Subfolders</translation>
    </message>
    <message>
        <source>完整路径</source>
        <translation>Full path</translation>
    </message>
    <message>
        <source>大小(字节)</source>
        <translation>Size (bytes)</translation>
    </message>
    <message>
        <source>占用(KB)</source>
        <translation>On disk (KB)</translation>
    </message>
    <message>
        <source>较上次</source>
        <translation>Change</translation>
    </message>
</context>
<context>
    <name>foldrune::CommandLine</name>
    <message>
        <source>用法：foldrune [选项] [文件夹...]
维护要关注的文件夹目录，统计大小和文件数，清理不需要的文件。

  文件夹...      把这些文件夹加入文件夹列表并勾选，然后扫描其中的全部文件
  -h, --help     显示本帮助并退出
  -v, --version  显示版本并退出
  --             其后的参数都是文件夹

也接受 Qt 的标准选项，例如 -platform、-style。
</source>
        <translation>Usage: foldrune [options] [folder...]
Watches a catalogue of folders, counts their sizes and files, and cleans out unwanted files.

  folder...      add these folders to the catalogue, check them and scan all their files
  -h, --help     show this help and exit
  -v, --version  show the version and exit
  --             every argument after this one is a folder

Qt&apos;s standard options, such as -platform and -style, are accepted too.
</translation>
    </message>
    <message>
        <source>foldrune：无法识别的选项“%1”</source>
        <translation>foldrune: unrecognised option “%1”</translation>
    </message>
</context>
<context>
    <name>foldrune::ConditionDialog</name>
    <message>
        <source>按条件选择文件</source>
        <translation>Select Files by Condition</translation>
    </message>
    <message>
        <source>存在时间超过（天）：</source>
        <translation>Older than (days):</translation>
    </message>
    <message>
        <source>大小大于：</source>
        <translation>Larger than:</translation>
    </message>
    <message>
        <source>大小小于：</source>
        <translation>Smaller than:</translation>
    </message>
    <message>
        <source>文件名匹配（可用 * 和 ?）：</source>
        <translation>Name matches (* and ? allowed):</translation>
    </message>
    <message>
        <source>例如 *.tmp</source>
        <translation>for example *.tmp</translation>
    </message>
    <message>
        <source>所在目录包含：</source>
        <translation>Folder contains:</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>foldrune::CsvExport</name>
    <message>
        <source>文件夹不存在</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>同名的文件夹已存在</source>
        <translation>a folder of that name exists</translation>
    </message>
    <message>
        <source>同名的文件刚刚出现</source>
        <translation>a file of that name has just appeared</translation>
    </message>
    <message>
        <source>写入出错，错误号 %1</source>
        <translation>write error, error number %1</translation>
    </message>
    <message>
        <source>已导出%1行到：%2</source>
        <translation>Exported %1 rows to: %2</translation>
    </message>
    <message>
        <source>导出已停止，没有写入文件。</source>
        <translation>Export stopped; no file was written.</translation>
    </message>
    <message>
        <source>无法导出：原有的文件无法移到回收站（%1）：%2</source>
        <translation>Cannot export: the existing file could not be moved to the trash (%1): %2</translation>
    </message>
    <message>
        <source>无法导出到：%1（%2）</source>
        <translation>Cannot export to: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>foldrune::Desktop</name>
    <message>
        <source>默认的文本编辑器需要在终端中运行，但没有找到已安装的终端程序（如 x-terminal-emulator、gnome-terminal、konsole、xterm）。请安装一个终端程序，或把其他文本编辑器设为默认。</source>
        <translation>The default text editor runs in a terminal, but no terminal program is installed (such as x-terminal-emulator, gnome-terminal, konsole or xterm). Install a terminal program, or make another text editor the default.</translation>
    </message>
</context>
<context>
    <name>foldrune::DesktopLauncher</name>
    <message>
        <source>Quindlo软件帮助您提高到最佳的工作效率！</source>
        <translation>Quindlo Software helps you work at your best!</translation>
    </message>
</context>
<context>
    <name>foldrune::DuplicateSearch</name>
    <message>
        <source>查找重复文件：</source>
        <translation>Finding duplicates: </translation>
    </message>
    <message>
        <source>正在比较文件内容...</source>
        <translation>Comparing file contents...</translation>
    </message>
</context>
<context>
    <name>foldrune::DuplicateSelection</name>
    <message>
        <source>%1 个相同的文件，每个 %2，只保留一个可腾出 %3</source>
        <translation>%1 identical files, %2 each; keeping only one frees %3</translation>
    </message>
    <message>
        <source>没有找到重复的文件。</source>
        <translation>No duplicate files found.</translation>
    </message>
    <message>
        <source>共有 %1 组重复文件，多余的副本 %2 个，全部清理可腾出 %3</source>
        <translation>%1 groups of duplicate files, %2 extra copies; removing them all frees %3</translation>
    </message>
    <message>
        <source>有 %1 个文件没有删除：它们在查找之后被改动过，或者同组已没有可保留的逐字节相同的副本。</source>
        <translation>%1 files were not deleted: they changed after the search, or their group has no byte-for-byte identical copy left to keep.</translation>
    </message>
    <message>
        <source>有 %1 个文件没有删除：它们在查找之后被改动过，或者同组已没有可保留的副本。</source>
        <translation>%1 files were not deleted: they changed after the search, or their group has no copy left to keep.</translation>
    </message>
    <message>
        <source>有 %1 组重复文件的所有副本都被选中了，每组至少要保留一个文件！</source>
        <translation>Every copy is selected in %1 groups of duplicate files; keep at least one file in each group!</translation>
    </message>
</context>
<context>
    <name>foldrune::DuplicatesWindow</name>
    <message>
        <source>查找重复文件</source>
        <translation>Find Duplicate Files</translation>
    </message>
    <message>
        <source>查找范围：</source>
        <translation>Search in:</translation>
    </message>
    <message>
        <source>删除前逐字节比较</source>
        <translation>Compare byte by byte before deleting</translation>
    </message>
    <message>
        <source>删除之前把每个文件和同组保留的文件逐字节比较一遍，完全相同才删除。</source>
        <translation>Before deleting, compare each file byte by byte with the file kept in its group; delete it only if they are identical.</translation>
    </message>
    <message>
        <source>重新查找</source>
        <translation>Search Again</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>重复文件列表</source>
        <translation>Duplicate file list</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>修改时间</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>正在查找重复文件，请稍候......</source>
        <translation>Finding duplicate files, please wait......</translation>
    </message>
    <message>
        <source>保留最新的文件</source>
        <translation>Keep Newest</translation>
    </message>
    <message>
        <source>保留最旧的文件</source>
        <translation>Keep Oldest</translation>
    </message>
    <message>
        <source>选中某文件夹中的文件...</source>
        <translation>Select Files in Folder...</translation>
    </message>
    <message>
        <source>全部不选</source>
        <translation>Select None</translation>
    </message>
    <message>
        <source>删除选中项</source>
        <translation>Delete Selected Items</translation>
    </message>
    <message>
        <source>移动选中的文件到...</source>
        <translation>Move Selected Files To...</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>请先勾选要查找的文件夹！</source>
        <translation>Check the folders to search first!</translation>
    </message>
    <message>
        <source>已停止查找重复文件。</source>
        <translation>Duplicate search stopped.</translation>
    </message>
    <message>
        <source>查找重复文件完成，用时 %1 秒。</source>
        <translation>Duplicate search finished in %1 seconds.</translation>
    </message>
    <message>
        <source> 哈希缓存无法保存：%1</source>
        <translation> The hash cache could not be saved: %1</translation>
    </message>
    <message>
        <source>您选中了%1个文件。</source>
        <translation>You selected %1 files.</translation>
    </message>
    <message>
        <source>选择一个文件夹，选中其中的全部重复文件</source>
        <translation>Choose a folder to select all duplicate files in it</translation>
    </message>
    <message>
        <source>正在删除，请稍候......</source>
        <translation>Deleting, please wait......</translation>
    </message>
    <message>
        <source>正在移动：%1 个文件...</source>
        <translation>Moving: %1 files...</translation>
    </message>
</context>
<context>
    <name>foldrune::ExclusionRules</name>
    <message>
        <source>排除规则文件无法读取，已改用空的排除规则。原文件已改名为：%1</source>
        <translation>The exclusion rules file could not be read; no exclusion rules are used. The file was renamed to: %1</translation>
    </message>
    <message>
        <source>排除规则文件无法读取，已改用空的排除规则。原文件：%1</source>
        <translation>The exclusion rules file could not be read; no exclusion rules are used. The file: %1</translation>
    </message>
</context>
<context>
    <name>foldrune::FileListCommands</name>
    <message>
        <source>%1 类型文件</source>
        <translation>%1 files</translation>
    </message>
    <message>
        <source>文件夹不存在！</source>
        <translation>The folder does not exist!</translation>
    </message>
    <message>
        <source>此文件不存在！</source>
        <translation>This file does not exist!</translation>
    </message>
    <message>
        <source>正在复制，请稍候......</source>
        <translation>Copying, please wait......</translation>
    </message>
    <message>
        <source>无法拷贝文件！</source>
        <translation>Cannot copy the files!</translation>
    </message>
    <message>
        <source>%1个文件拷贝成功.</source>
        <translation>%1 files copied.</translation>
    </message>
    <message>
        <source>正在移动文件，请稍候......</source>
        <translation>Moving files, please wait......</translation>
    </message>
    <message>
        <source>正在移动：%1 个文件...</source>
        <translation>Moving: %1 files...</translation>
    </message>
    <message>
        <source>正在删除，请稍候......</source>
        <translation>Deleting, please wait......</translation>
    </message>
    <message>
        <source>导出文件列表</source>
        <translation>Export File List</translation>
    </message>
    <message>
        <source>文件列表.csv</source>
        <translation>File list.csv</translation>
    </message>
</context>
<context>
    <name>foldrune::FolderDialog</name>
    <message>
        <source>文件夹说明：</source>
        <translation>Description:</translation>
    </message>
    <message>
        <source>文件夹路径：</source>
        <translation>Folder path:</translation>
    </message>
    <message>
        <source>指定</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>添加文件夹</source>
        <translation>Add Folder</translation>
    </message>
    <message>
        <source>确定添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>编辑文件夹</source>
        <translation>Edit Folder</translation>
    </message>
    <message>
        <source>确定修改</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>foldrune::FolderEdit</name>
    <message>
        <source>请选择要搜索的目录:</source>
        <translation>Choose the folder to search:</translation>
    </message>
    <message>
        <source>该文件夹不存在！不能添加。</source>
        <translation>The folder does not exist! It cannot be added.</translation>
    </message>
    <message>
        <source>列表中文件夹已经存在！不能重复添加.</source>
        <translation>The folder is already in the list! It cannot be added twice.</translation>
    </message>
    <message>
        <source>文件夹不存在！</source>
        <translation>The folder does not exist!</translation>
    </message>
    <message>
        <source>文件夹路径中不能含有“|”或换行符！</source>
        <translation>A folder path cannot hold &quot;|&quot; or a line break!</translation>
    </message>
    <message>
        <source>拖入的不是文件夹！只能添加文件夹。</source>
        <translation>What was dropped is not a folder! Only folders can be added.</translation>
    </message>
    <message>
        <source>文件夹路径中有不是 UTF-8 编码的名称（显示为“�”），文件夹列表文件无法保存它！不能添加。</source>
        <translation>The folder path holds a name that is not UTF-8 (shown as “�”), which the folder list file cannot keep! It cannot be added.</translation>
    </message>
    <message>
        <source>确定要移走选中的目录：<byte value="xd"/>
%1<byte value="xd"/>
%2？</source>
        <translation>Remove the selected folder from the list:<byte value="xd"/>
%1<byte value="xd"/>
%2?</translation>
    </message>
</context>
<context>
    <name>foldrune::HeaderStrip</name>
    <message>
        <source>文件列表：</source>
        <translation>File list:</translation>
    </message>
    <message>
        <source>自动清空文件列表</source>
        <translation>Clear the list before each scan</translation>
    </message>
    <message>
        <source>文件总数：%1</source>
        <translation>Files: %1</translation>
    </message>
    <message>
        <source>目录总数：%1</source>
        <translation>Folders: %1</translation>
    </message>
    <message>
        <source>目录大小：%1</source>
        <translation>Size: %1</translation>
    </message>
    <message>
        <source>文件种类：%1</source>
        <translation>File kinds: %1</translation>
    </message>
    <message>
        <source>扫描文件所用时间：%1秒</source>
        <translation>Scan time: %1 s</translation>
    </message>
    <message>
        <source>实际占用：%1</source>
        <translation>On disk: %1</translation>
    </message>
    <message>
        <source>删除选中项可释放：%1</source>
        <translation>Deleting the selection frees: %1</translation>
    </message>
</context>
<context>
    <name>foldrune::HistoryCommands</name>
    <message>
        <source>无法保存目录大小的历史记录：%1</source>
        <translation>Could not save the folder size history: %1</translation>
    </message>
    <message>
        <source>还没有这个文件夹的大小记录。请先对它“计算目录大小”，以后每次计算都会记下。</source>
        <translation>There are no size records for this folder yet. Compute its size first (&quot;Compute Folder Sizes&quot;); every later computation is recorded.</translation>
    </message>
</context>
<context>
    <name>foldrune::Journal</name>
    <message>
        <source>可撤销</source>
        <translation>Can be undone</translation>
    </message>
    <message>
        <source>部分已撤销</source>
        <translation>Partly undone</translation>
    </message>
    <message>
        <source>已撤销</source>
        <translation>Undone</translation>
    </message>
    <message>
        <source>无法撤销</source>
        <translation>Cannot be undone</translation>
    </message>
    <message>
        <source>操作记录已损坏（%1），已改名保存为：%2，并重新开始记录。</source>
        <translation>The journal of file operations was damaged (%1); it was renamed to %2 and a new journal was started.</translation>
    </message>
    <message>
        <source>无法打开操作记录（%1），本次运行的操作无法撤销。</source>
        <translation>Could not open the journal of file operations (%1); the operations of this session cannot be undone.</translation>
    </message>
</context>
<context>
    <name>foldrune::ListCommands</name>
    <message>
        <source>您选中了%1个文件。 </source>
        <translation>You selected %1 files. </translation>
    </message>
    <message>
        <source>删除文件完成。</source>
        <translation>Files deleted.</translation>
    </message>
    <message>
        <source>删除文件完成。<byte value="xd"/>
%1个文件无法删除：</source>
        <translation>Files deleted.<byte value="xd"/>
%1 files could not be deleted:</translation>
    </message>
    <message>
        <source>文件夹路径已被更改，无法打开！</source>
        <translation>The folder path has changed; it cannot be opened!</translation>
    </message>
</context>
<context>
    <name>foldrune::ListExport</name>
    <message>
        <source>正在导出，请稍候......已写入 %1 行</source>
        <translation>Exporting, please wait...... %1 rows written</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
</context>
<context>
    <name>foldrune::ListFile</name>
    <message>
        <source>文件夹列表文件的位置上是一个文件夹：%1</source>
        <translation>A folder stands where the folder list file belongs: %1</translation>
    </message>
    <message>
        <source>文件夹列表文件不是普通文件：%1</source>
        <translation>The folder list file is not a regular file: %1</translation>
    </message>
    <message>
        <source>文件夹列表文件是只读的：%1</source>
        <translation>The folder list file is read-only: %1</translation>
    </message>
    <message>
        <source>文件夹列表文件是一个链接，它指向的位置不存在：%1</source>
        <translation>The folder list file is a link to a place that does not exist: %1</translation>
    </message>
    <message>
        <source>数据文件夹的位置上是一个文件：%1</source>
        <translation>A file stands where the data folder belongs: %1</translation>
    </message>
    <message>
        <source>数据文件夹不可写入：%1</source>
        <translation>The data folder is not writable: %1</translation>
    </message>
    <message>
        <source>主文件夹（HOME）是一个文件，不是文件夹：%1</source>
        <translation>The home folder (HOME) is a file, not a folder: %1</translation>
    </message>
    <message>
        <source>数据文件夹无法创建，路径上的 %1 是一个文件</source>
        <translation>The data folder cannot be created: %1 on its path is a file</translation>
    </message>
    <message>
        <source>数据文件夹不存在，也无法创建：%1</source>
        <translation>The data folder does not exist and cannot be created: %1</translation>
    </message>
    <message>
        <source>无法保存文件夹列表：%1</source>
        <translation>Cannot save the folder list: %1</translation>
    </message>
    <message>
        <source>无法保存文件夹列表：%1<byte value="xd"/>
原因：%2</source>
        <translation>Cannot save the folder list: %1<byte value="xd"/>
Reason: %2</translation>
    </message>
    <message>
        <source>文件夹列表文件无法保存：%1<byte value="xd"/>
原因：%2<byte value="xd"/>
本次对文件夹列表的修改在退出时将无法保存。</source>
        <translation>The folder list file cannot be saved: %1<byte value="xd"/>
Reason: %2<byte value="xd"/>
Changes to the folder list made in this session will not be saved on exit.</translation>
    </message>
</context>
<context>
    <name>foldrune::MainWindow</name>
    <message>
        <source>文件夹：</source>
        <translation>Folders:</translation>
    </message>
    <message>
        <source>文件夹列表</source>
        <translation>Folder list</translation>
    </message>
    <message>
        <source>双击-扫描选中的目录</source>
        <translation>Double-click: scan the selected folder</translation>
    </message>
    <message>
        <source>列表中还没有文件夹。可用菜单“文件夹列表 → 添加文件夹”，把文件夹拖到这里，或运行“foldrune 文件夹路径”来添加。</source>
        <translation>No folders yet. Add one with “Folders → Add Folder”, drop a folder here, or run “foldrune FOLDER”.</translation>
    </message>
    <message>
        <source>分隔条</source>
        <translation>Splitter</translation>
    </message>
    <message>
        <source>切换分隔位置</source>
        <translation>Switch the split</translation>
    </message>
    <message>
        <source>文件列表</source>
        <translation>File list</translation>
    </message>
    <message>
        <source>双击-默认方式打开选中的文件</source>
        <translation>Double-click: open the selected file with its default program</translation>
    </message>
    <message>
        <source>扩展名</source>
        <translation>Extension</translation>
    </message>
    <message>
        <source>正在分析，请稍候......</source>
        <translation>Analysing, please wait......</translation>
    </message>
    <message>
        <source>正在扫描，请稍候......</source>
        <translation>Scanning, please wait......</translation>
    </message>
    <message>
        <source>Quindlo软件</source>
        <translation>Quindlo Software</translation>
    </message>
    <message>
        <source>文件夹列表(&amp;D)</source>
        <translation>Fol&amp;ders</translation>
    </message>
    <message>
        <source>添加文件夹</source>
        <translation>Add Folder</translation>
    </message>
    <message>
        <source>扫描加入所有电脑用户</source>
        <translation>Add for All Users</translation>
    </message>
    <message>
        <source>用户目录</source>
        <translation>Home Folders</translation>
    </message>
    <message>
        <source>文档目录</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>IE缓存目录</source>
        <translation>Browser Caches</translation>
    </message>
    <message>
        <source>桌面目录</source>
        <translation>Desktops</translation>
    </message>
    <message>
        <source>图片目录</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>临时目录</source>
        <translation>Temporary Folders</translation>
    </message>
    <message>
        <source>移走文件夹</source>
        <translation>Remove Folder</translation>
    </message>
    <message>
        <source>编辑文件夹</source>
        <translation>Edit Folder</translation>
    </message>
    <message>
        <source>打开目录</source>
        <translation>Open Folder</translation>
    </message>
    <message>
        <source>查看该单个目录下</source>
        <translation>Inside This Folder</translation>
    </message>
    <message>
        <source>全部子文件夹</source>
        <translation>All Subfolders</translation>
    </message>
    <message>
        <source>全部空子文件夹</source>
        <translation>All Empty Subfolders</translation>
    </message>
    <message>
        <source>勾择全部</source>
        <translation>Check All</translation>
    </message>
    <message>
        <source>全部不勾选</source>
        <translation>Check None</translation>
    </message>
    <message>
        <source>针对勾选目录</source>
        <translation>Checked Folders</translation>
    </message>
    <message>
        <source>扫描所有文件到下方列表</source>
        <translation>Scan All Files into the List Below</translation>
    </message>
    <message>
        <source>计算目录大小</source>
        <translation>Compute Folder Sizes</translation>
    </message>
    <message>
        <source>统计子目录总数</source>
        <translation>Count All Subfolders</translation>
    </message>
    <message>
        <source>统计文件总数</source>
        <translation>Count All Files</translation>
    </message>
    <message>
        <source>统计下层子目录数</source>
        <translation>Count Direct Subfolders</translation>
    </message>
    <message>
        <source>统计下层文件数</source>
        <translation>Count Direct Files</translation>
    </message>
    <message>
        <source>针对全部目录</source>
        <translation>All Folders</translation>
    </message>
    <message>
        <source>退出软件</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>文件列表(&amp;F)</source>
        <translation>&amp;Files</translation>
    </message>
    <message>
        <source>打开所在目录</source>
        <translation>Open Containing Folder</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>用记事本打开文件</source>
        <translation>Open in Text Editor</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>选中项</source>
        <translation>Selected Items</translation>
    </message>
    <message>
        <source>复制选中项到资源管理器</source>
        <translation>Copy to File Manager</translation>
    </message>
    <message>
        <source>移动选中的文件到...</source>
        <translation>Move Selected Files To...</translation>
    </message>
    <message>
        <source>删除选中项</source>
        <translation>Delete Selected Items</translation>
    </message>
    <message>
        <source>清空列表</source>
        <translation>Clear List</translation>
    </message>
    <message>
        <source>工具(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>在桌面创建快捷方式</source>
        <translation>Create Desktop Shortcut</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>最新版本</source>
        <translation>Latest Version</translation>
    </message>
    <message>
        <source>使用方法</source>
        <translation>How to Use</translation>
    </message>
    <message>
        <source>定制软件</source>
        <translation>Custom Software</translation>
    </message>
    <message>
        <source>导出文件夹列表</source>
        <translation>Export Folder List</translation>
    </message>
    <message>
        <source>文件夹列表.csv</source>
        <translation>Folder list.csv</translation>
    </message>
    <message>
        <source>启动时无法读取文件夹列表文件（%1），为免丢失其内容，不会覆盖它</source>
        <translation>The folder list file could not be read at start-up (%1); it will not be overwritten, so its contents are not lost</translation>
    </message>
    <message>
        <source>导出为CSV文件...</source>
        <translation>Export as CSV File...</translation>
    </message>
    <message>
        <source>按条件选择...</source>
        <translation>Select by Condition...</translation>
    </message>
    <message>
        <source>查看大小变化...</source>
        <translation>Size History...</translation>
    </message>
    <message>
        <source>排除规则...</source>
        <translation>Exclusion Rules...</translation>
    </message>
    <message>
        <source>查找重复文件...</source>
        <translation>Find Duplicate Files...</translation>
    </message>
    <message>
        <source>查看空间分布图...</source>
        <translation>View Space Map...</translation>
    </message>
</context>
<context>
    <name>foldrune::MoveRun</name>
    <message>
        <source>移动文件完成！</source>
        <translation>Files moved!</translation>
    </message>
    <message>
        <source>%1个文件无法移动。</source>
        <translation>%1 files could not be moved.</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>foldrune::NotMoved</name>
    <message>
        <source>复制时文件被修改</source>
        <translation>the file changed while it was copied</translation>
    </message>
    <message>
        <source>原文件已被替换</source>
        <translation>the source file was replaced</translation>
    </message>
    <message>
        <source>文件正在使用中</source>
        <translation>the file is in use</translation>
    </message>
    <message>
        <source>是指向目标文件的链接</source>
        <translation>it is a link to the target file</translation>
    </message>
    <message>
        <source>无法从原文件夹中删除</source>
        <translation>it cannot be removed from its folder</translation>
    </message>
    <message>
        <source>同名文件无法移到回收站</source>
        <translation>the file of the same name cannot be moved to the trash</translation>
    </message>
    <message>
        <source>目标文件名已被占用</source>
        <translation>the target name is taken</translation>
    </message>
    <message>
        <source>磁盘空间不足</source>
        <translation>not enough disk space</translation>
    </message>
    <message>
        <source>没有权限</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>文件名太长</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>磁盘只读</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>读写出错</source>
        <translation>read or write error</translation>
    </message>
    <message>
        <source>无法复制</source>
        <translation>cannot copy</translation>
    </message>
</context>
<context>
    <name>foldrune::Program</name>
    <message>
        <source>Foldrune 已经在运行！</source>
        <translation>Foldrune is already running!</translation>
    </message>
</context>
<context>
    <name>foldrune::SameNamePolicy</name>
    <message>
        <source>跳过</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>覆盖</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>自动重命名</source>
        <translation>Rename automatically</translation>
    </message>
    <message>
        <source>文件大小和修改时间均相同：覆盖；否则：自动重命名</source>
        <translation>Same size and modification time: overwrite; otherwise: rename automatically</translation>
    </message>
    <message>
        <source>文件大小相同：覆盖；否则：自动重命名</source>
        <translation>Same size: overwrite; otherwise: rename automatically</translation>
    </message>
</context>
<context>
    <name>foldrune::ScanRunner</name>
    <message>
        <source>正在扫描，请稍候......</source>
        <translation>Scanning, please wait......</translation>
    </message>
</context>
<context>
    <name>foldrune::ScanTexts</name>
    <message>
        <source>扫描目录完成.</source>
        <translation>Folders scanned. </translation>
    </message>
    <message>
        <source>开始扫描目录...</source>
        <translation>Starting to scan folders...</translation>
    </message>
    <message>
        <source>（%1 个文件夹无法读取）</source>
        <translation> (%1 folders could not be read)</translation>
    </message>
    <message>
        <source>%1 个文件夹无法读取（没有权限或读取出错）：</source>
        <translation>%1 folders could not be read (no permission or a read error):</translation>
    </message>
    <message>
        <source>（已按排除规则略过 %1 项）</source>
        <translation> (%1 entries skipped by exclusion rules)</translation>
    </message>
</context>
<context>
    <name>foldrune::SizeChartWindow</name>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>大小(%1)</source>
        <translation>Size (%1)</translation>
    </message>
    <message>
        <source>大小变化：%1</source>
        <translation>Size history: %1</translation>
    </message>
    <message>
        <source>大小变化图</source>
        <translation>Size history chart</translation>
    </message>
    <message>
        <source>共 %1 次记录，最近一次 %2：%3</source>
        <translation>%1 records; latest %2: %3</translation>
    </message>
</context>
<context>
    <name>foldrune::SizeHistory</name>
    <message>
        <source>目录大小的历史记录已损坏（%1），已改名保存为：%2，并重新开始记录。</source>
        <translation>The folder size history was damaged (%1); it was renamed to %2 and a new history was started.</translation>
    </message>
    <message>
        <source>无法打开目录大小的历史记录（%1），本次运行不记录目录大小的变化。</source>
        <translation>Could not open the folder size history (%1); size changes are not recorded in this session.</translation>
    </message>
</context>
<context>
    <name>foldrune::SpaceMapCommands</name>
    <message>
        <source>文件列表中已没有这个文件：%1</source>
        <translation>This file is no longer in the file list: %1</translation>
    </message>
</context>
<context>
    <name>foldrune::SpaceMapWindow</name>
    <message>
        <source>空间分布图</source>
        <translation>Space Map</translation>
    </message>
    <message>
        <source>当前位置：</source>
        <translation>Location:</translation>
    </message>
    <message>
        <source>返回上一级</source>
        <translation>Up One Level</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>单击文件-在文件列表中选中它；双击文件夹-进入该文件夹</source>
        <translation>Click a file to select it in the file list; double-click a folder to enter it</translation>
    </message>
    <message>
        <source>正在统计空间分布，请稍候......</source>
        <translation>Working out where the space goes, please wait......</translation>
    </message>
    <message>
        <source>已停止统计空间分布。</source>
        <translation>Space map stopped.</translation>
    </message>
    <message>
        <source>空间分布统计完成，用时 %1 秒。</source>
        <translation>Space map done in %1 seconds.</translation>
    </message>
    <message>
        <source>文件列表中没有这些文件夹的文件，请先扫描。</source>
        <translation>The file list holds no files of these folders. Scan them first.</translation>
    </message>
    <message>
        <source>占用最多的类型：</source>
        <translation>Types taking the most space:</translation>
    </message>
    <message>
        <source>(未知类型)</source>
        <translation>(unknown type)</translation>
    </message>
    <message>
        <source>%1    大小：%2    类型：%3</source>
        <translation>%1    Size: %2    Type: %3</translation>
    </message>
    <message>
        <source>%1    大小：%2，共 %3 个文件</source>
        <translation>%1    Size: %2, %3 files</translation>
    </message>
    <message>
        <source>%1 中 %2 个较小的文件和文件夹    大小：%3</source>
        <translation>%2 smaller files and folders in %1    Size: %3</translation>
    </message>
    <message>
        <source>全部扫描过的文件夹</source>
        <translation>All scanned folders</translation>
    </message>
    <message>
        <source>大小：%1，共 %2 个文件</source>
        <translation>Size: %1, %2 files</translation>
    </message>
</context>
<context>
    <name>foldrune::SpecialFolders</name>
    <message>
        <source>电脑用户目录-</source>
        <translation>Home folder-</translation>
    </message>
    <message>
        <source>添加全部电脑用户目录完成。</source>
        <translation>Added the home folders of all users.</translation>
    </message>
    <message>
        <source>电脑用户文档目录-</source>
        <translation>Documents-</translation>
    </message>
    <message>
        <source>添加全部电脑用户文档目录完成。</source>
        <translation>Added the documents folders of all users.</translation>
    </message>
    <message>
        <source>电脑用户IE缓存目录-</source>
        <translation>Browser cache-</translation>
    </message>
    <message>
        <source>添加全部电脑用户IE缓存目录完成。</source>
        <translation>Added the browser caches of all users.</translation>
    </message>
    <message>
        <source>电脑用户桌面目录-</source>
        <translation>Desktop-</translation>
    </message>
    <message>
        <source>添加全部电脑用户桌面目录完成。</source>
        <translation>Added the desktop folders of all users.</translation>
    </message>
    <message>
        <source>电脑用户图片目录-</source>
        <translation>Pictures-</translation>
    </message>
    <message>
        <source>添加全部电脑用户图片目录完成。</source>
        <translation>Added the pictures folders of all users.</translation>
    </message>
    <message>
        <source>电脑用户临时目录-</source>
        <translation>Temporary folder-</translation>
    </message>
    <message>
        <source>添加全部电脑用户临时目录完成。</source>
        <translation>Added the temporary folders of all users.</translation>
    </message>
    <message>
        <source>有 %1 个文件夹的名称不是 UTF-8 编码或含有“|”、换行符，文件夹列表文件无法保存，已跳过。</source>
        <translation>%1 folders were skipped: their names are not UTF-8 or hold “|” or a line break, which the folder list file cannot keep.</translation>
    </message>
</context>
<context>
    <name>foldrune::SqliteFile</name>
    <message>
        <source>数据库的结构不是本程序的（版本 %1）</source>
        <translation>the database was not made by this program (version %1)</translation>
    </message>
    <message>
        <source>数据库的表结构不对</source>
        <translation>the database tables are not as expected</translation>
    </message>
    <message>
        <source>没有可用的 SQLite 驱动</source>
        <translation>no SQLite driver is available</translation>
    </message>
    <message>
        <source>数据库检查未通过：%1</source>
        <translation>the database check failed: %1</translation>
    </message>
    <message>
        <source>无法改名：%1</source>
        <translation>could not rename: %1</translation>
    </message>
</context>
<context>
    <name>foldrune::Stats</name>
    <message>
        <source>正在计算所有目录大小，请稍候......</source>
        <translation>Computing folder sizes, please wait......</translation>
    </message>
    <message>
        <source>正在统计勾选目录的子目录总数，请稍候......</source>
        <translation>Counting all subfolders of the checked folders, please wait......</translation>
    </message>
    <message>
        <source>统计勾选目录的子目录总数完成！</source>
        <translation>All subfolders of the checked folders counted!</translation>
    </message>
    <message>
        <source>正在统计勾选目录的文件总数，请稍候......</source>
        <translation>Counting all files of the checked folders, please wait......</translation>
    </message>
    <message>
        <source>统计勾选目录下文件总数完成！</source>
        <translation>All files of the checked folders counted!</translation>
    </message>
    <message>
        <source>正在统计勾选目录的下层目录数，请稍候......</source>
        <translation>Counting direct subfolders of the checked folders, please wait......</translation>
    </message>
    <message>
        <source>统计勾选目录的下层目录数完成！</source>
        <translation>Direct subfolders of the checked folders counted!</translation>
    </message>
    <message>
        <source>正在统计勾选目录下层文件数，请稍候......</source>
        <translation>Counting direct files of the checked folders, please wait......</translation>
    </message>
    <message>
        <source>统计勾选目录下层文件数完成！</source>
        <translation>Direct files of the checked folders counted!</translation>
    </message>
    <message>
        <source>正在统计所有目录的子目录数，请稍候......</source>
        <translation>Counting all subfolders of all folders, please wait......</translation>
    </message>
    <message>
        <source>统计目录数完成！</source>
        <translation>Folders counted!</translation>
    </message>
    <message>
        <source>正在统计全部目录的文件总数，请稍候......</source>
        <translation>Counting all files of all folders, please wait......</translation>
    </message>
    <message>
        <source>统计全部目录下文件总数完成！</source>
        <translation>All files of all folders counted!</translation>
    </message>
    <message>
        <source>正在统计全部目录的下层目录数，请稍候......</source>
        <translation>Counting direct subfolders of all folders, please wait......</translation>
    </message>
    <message>
        <source>统计全部目录的下层目录数完成！</source>
        <translation>Direct subfolders of all folders counted!</translation>
    </message>
    <message>
        <source>正在统计全部目录下层文件数，请稍候......</source>
        <translation>Counting direct files of all folders, please wait......</translation>
    </message>
    <message>
        <source>统计全部目录下层文件数完成！</source>
        <translation>Direct files of all folders counted!</translation>
    </message>
    <message>
        <source>正在计算......</source>
        <translation>Computing......</translation>
    </message>
    <message>
        <source>正在统计......</source>
        <translation>Counting......</translation>
    </message>
    <message>
        <source>统计文件数完成！</source>
        <translation>Files counted!</translation>
    </message>
    <message>
        <source>%1 个文件夹无法读取（没有权限或读取出错），其中的文件未计入</source>
        <translation>%1 folders could not be read (no permission or a read error); their files are not counted</translation>
    </message>
    <message>
        <source>，%1 个文件夹无法读取（没有权限或读取出错），其中的文件未计入</source>
        <translation>; %1 folders could not be read (no permission or a read error), their files are not counted</translation>
    </message>
    <message>
        <source>已按排除规则略过 %1 项</source>
        <translation>%1 entries skipped by exclusion rules</translation>
    </message>
    <message>
        <source>，已按排除规则略过 %1 项</source>
        <translation>, %1 entries skipped by exclusion rules</translation>
    </message>
</context>
<context>
    <name>foldrune::SubfolderWindows</name>
    <message>
        <source>文件夹不存在！</source>
        <translation>The folder does not exist!</translation>
    </message>
    <message>
        <source>父文件夹</source>
        <translation>Parent folder</translation>
    </message>
    <message>
        <source>查看该目录下</source>
        <translation>Inside This Folder</translation>
    </message>
    <message>
        <source>全部子文件夹</source>
        <translation>All Subfolders</translation>
    </message>
    <message>
        <source>全部空子文件夹</source>
        <translation>All Empty Subfolders</translation>
    </message>
    <message>
        <source>主界面显示勾选目录的所有文件</source>
        <translation>Show All Files of the Checked Folders in the Main Window</translation>
    </message>
    <message>
        <source>复制目录路径</source>
        <translation>Copy Folder Path</translation>
    </message>
    <message>
        <source>打开目录</source>
        <translation>Open Folder</translation>
    </message>
    <message>
        <source>查看该目录下文件(资源管理器)</source>
        <translation>View Files in the File Manager</translation>
    </message>
    <message>
        <source>计算所有目录大小</source>
        <translation>Compute All Folder Sizes</translation>
    </message>
    <message>
        <source>统计所有目录的子目录总数</source>
        <translation>Count All Subfolders of Every Folder</translation>
    </message>
    <message>
        <source>统计所有目录的子目录文件总数</source>
        <translation>Count All Files of Every Folder</translation>
    </message>
    <message>
        <source>统计所有目录下层目录数</source>
        <translation>Count Direct Subfolders of Every Folder</translation>
    </message>
    <message>
        <source>统计所有目录下层文件数</source>
        <translation>Count Direct Files of Every Folder</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>删除选中项</source>
        <translation>Delete Selected Items</translation>
    </message>
    <message>
        <source>关闭本窗口</source>
        <translation>Close This Window</translation>
    </message>
    <message>
        <source>有 %1 个文件夹无法删除。</source>
        <translation>%1 folders could not be deleted.</translation>
    </message>
    <message>
        <source>空子文件夹：%1</source>
        <translation>Empty subfolders: %1</translation>
    </message>
    <message>
        <source>子文件夹：%1</source>
        <translation>Subfolders: %1</translation>
    </message>
    <message>
        <source>正在等待其他操作结束……</source>
        <translation>Waiting for another operation to finish…</translation>
    </message>
    <message>
        <source>导出为CSV文件...</source>
        <translation>Export as CSV File...</translation>
    </message>
    <message>
        <source>导出子文件夹列表</source>
        <translation>Export Subfolder List</translation>
    </message>
    <message>
        <source>子文件夹列表.csv</source>
        <translation>Subfolder list.csv</translation>
    </message>
    <message>
        <source>导出空子文件夹列表</source>
        <translation>Export Empty Subfolder List</translation>
    </message>
    <message>
        <source>空子文件夹列表.csv</source>
        <translation>Empty subfolder list.csv</translation>
    </message>
</context>
<context>
    <name>foldrune::Trash</name>
    <message>
        <source>文件已不存在</source>
        <translation>the file no longer exists</translation>
    </message>
    <message>
        <source>没有权限</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>磁盘只读</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>磁盘空间不足</source>
        <translation>not enough disk space</translation>
    </message>
    <message>
        <source>文件夹不是空的</source>
        <translation>the folder is not empty</translation>
    </message>
    <message>
        <source>删除时文件被修改</source>
        <translation>the file changed while it was deleted</translation>
    </message>
    <message>
        <source>文件正在使用中</source>
        <translation>the file is in use</translation>
    </message>
    <message>
        <source>是挂载点</source>
        <translation>it is a mount point</translation>
    </message>
    <message>
        <source>路径太长</source>
        <translation>the path is too long</translation>
    </message>
    <message>
        <source>文件夹路径已被更改</source>
        <translation>the folder path has changed</translation>
    </message>
    <message>
        <source>无法移到回收站</source>
        <translation>cannot move it to the trash</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>foldrune::Walks</name>
    <message>
        <source>搜索目录：</source>
        <translation>Searching: </translation>
    </message>
    <message>
        <source>统计目录：</source>
        <translation>Counting: </translation>
    </message>
</context>
<context>
    <name>foldrune::fCopyMove</name>
    <message>
        <source>目的文件夹：</source>
        <translation>Destination:</translation>
    </message>
    <message>
        <source>浏览</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>如果同名文件已经存在</source>
        <translation>If a file of the same name exists</translation>
    </message>
    <message>
        <source>当前文件：</source>
        <translation>Current file:</translation>
    </message>
    <message>
        <source>进度;</source>
        <translation>Progress:</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>移动文件...</source>
        <translation>Move Files...</translation>
    </message>
    <message>
        <source>请选择要浏览的文件夹:</source>
        <translation>Choose a folder:</translation>
    </message>
    <message>
        <source>创建文件夹出错！</source>
        <translation>Cannot create the folder!</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>foldrune::fDirList</name>
    <message>
        <source>父文件夹：</source>
        <translation>Parent folder:</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>子目录层数：</source>
        <translation>Levels:</translation>
    </message>
    <message>
        <source>重新扫描</source>
        <translation>Rescan</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>子文件夹列表：</source>
        <translation>Subfolders:</translation>
    </message>
    <message>
        <source>子目录层数</source>
        <translation>Levels</translation>
    </message>
    <message>
        <source>子文件夹列表</source>
        <translation>Subfolders</translation>
    </message>
    <message>
        <source>双击打开所在目录</source>
        <translation>Double-click: open the folder</translation>
    </message>
</context>
<context>
    <name>foldrune::fDirListBlank</name>
    <message>
        <source>父文件夹：</source>
        <translation>Parent folder:</translation>
    </message>
    <message>
        <source>空的子文件夹列表：</source>
        <translation>Empty subfolders:</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>扫描空子文件夹</source>
        <translation>Scan Empty Subfolders</translation>
    </message>
    <message>
        <source>空的子文件夹列表</source>
        <translation>Empty subfolders</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>删除选中项</source>
        <translation>Delete Selected</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>foldrune::frmAbout</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>系统信息(&amp;S)...</source>
        <translation>&amp;System Info...</translation>
    </message>
</context>
</TS>
