// The executable: the platform entry supplies main(), which calls wWinMain.
