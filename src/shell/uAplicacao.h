#pragma once
// The start-up sequence run by CallMainForm: locale, error handler, connection,
// scratch folder, first-run decision, main window.

class TAplicacao {
public:
    // Runs the whole application; returns when the user leaves.
    static void Executar();
};
