#pragma once
// The start-up sequence run by CallMainForm: locale, error handler, connection,
// scratch folder, first-run decision, main window.

#include <QString>

// How a run ended.
enum class TFimExecucao {
    FalhaInicio,      // no configuration file, or the connection could not be opened
    EntradaCancelada, // first run and the entry window was left without data
    Encerrada,        // the main window was shown and closed
    Erro,             // an error after start-up, reported by the error handler
};

class TAplicacao {
public:
    // Runs the whole application; returns when the user leaves. Creates the
    // application object when there is none and installs the Qt presenter,
    // the bank's component (the stand-in), the print preview and the handler
    // of errors escaping the windows.
    static TFimExecucao Executar();
    // The sequence itself, with the data folder given and the presenter in
    // place (the plain Executar calls it with the folder PastaDados chose).
    static TFimExecucao Executar(const QString& pastaHost);
    // What the windows take from the start: Brazilian formats, Qt's own
    // dialogs in Portuguese, the keyboard going back to the window the clerk
    // was in when another closes, and F1 opening the guide's page of the
    // window in front. The first-run and main windows ask for it too.
    static void PrepararInterface();
    // Before the application object exists: Qt reads the system's locale
    // from the environment once, and its own dialogs format with it (the
    // file dialog's dates and sizes), whatever QLocale's default says. It
    // reads pt_BR here; the environment is then put back as it was, so that
    // the C library and the programs the window starts (the browser) keep
    // the user's own settings. Too late once something has read it.
    static void PrepararLocaleSistema();

    // Opens the shared connection as start-up does; false when it failed
    // (the user has been told). Also loads the two dates and the switches.
    static bool AbrirConexao();
    // Rolls back any open transaction, disconnects and frees the shared
    // connection; errors are ignored. Safe to call when none is open.
    static void EncerrarConexao();
};
