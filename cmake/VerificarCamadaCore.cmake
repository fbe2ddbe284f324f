# cmake -DPASTA=<folder> -P VerificarCamadaCore.cmake
# Fails, naming each file and line, when a source under PASTA includes a
# header of the window toolkit (Qt Gui, Widgets, PrintSupport) or zint.
if(NOT PASTA)
  message(FATAL_ERROR "PASTA not given")
endif()
file(GLOB_RECURSE fontes ${PASTA}/*.cpp ${PASTA}/*.h)
# Module folders and the class names that live only in them.
set(proibidos
  "Qt(Gui|Widgets|PrintSupport)/"
  "Q(Application|GuiApplication|Widget|Dialog|MainWindow|MessageBox|FileDialog|PushButton|LineEdit|ComboBox|Label|Layout|VBoxLayout|HBoxLayout|GridLayout|FormLayout|TreeWidget|TableWidget|TabWidget|Menu|MenuBar|ToolBar|Action|Painter|Pixmap|Image|Icon|Font|Color|Printer|PrintDialog|PrintPreviewDialog|PdfWriter|PagedPaintDevice|Screen|Style|ScrollArea|Splitter|StatusBar|ProgressBar|CheckBox|RadioButton|GroupBox|SpinBox|CalendarWidget|Completer|HeaderView|KeyEvent|MouseEvent|CloseEvent|Shortcut|Clipboard|Desktop|DesktopServices|TextDocument|Validator|RegularExpressionValidator|AbstractItemView|ToolButton|Frame|StackedLayout|StackedWidget|PlainTextEdit|TextEdit|ListWidget|InputDialog|Palette)>"
  "zint\\.h")
set(achados "")
foreach(fonte IN LISTS fontes)
  file(STRINGS ${fonte} linhas REGEX "^[ \t]*#[ \t]*include")
  foreach(linha IN LISTS linhas)
    foreach(padrao IN LISTS proibidos)
      if(linha MATCHES "[<\"]${padrao}")
        string(APPEND achados "\n  ${fonte}: ${linha}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(achados)
  message(FATAL_ERROR "The business layer (src/core) includes window headers:${achados}")
endif()
