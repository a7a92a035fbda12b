/* keyvane_gtk_probe: the GTK 3 twin of keyvane_probe, for the desktops whose own programs
 * are GTK ones. It reports, one line each on standard output, what it receives, in the
 * same words:
 *
 *   ready 0                    shown
 *   focus in | focus out
 *   char <code point>          each character typed, as GTK's input method commits it
 *                              (Enter gives 13; Ctrl with a letter its control character)
 *   key down|up <keysym name>  every key event
 *   button down|up <left|middle|right> <x> <y>   in the window
 *   wheel <+n|-n>              notches, forward positive
 *
 * Options: --title TEXT, --fullscreen MONITOR (0 the first), so that the window's places
 * are the monitor's */

#include <gtk/gtk.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static GtkIMContext* im;

static void report(const char* format, ...) G_GNUC_PRINTF(1, 2);
static void report(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    putchar('\n');
    fflush(stdout);
}

static void on_commit(GtkIMContext* context, const gchar* text, gpointer data) {
    (void)context;
    (void)data;
    for (const gchar* p = text; *p; p = g_utf8_next_char(p))
        report("char %u", (unsigned)g_utf8_get_char(p));
}

static gboolean on_key(GtkWidget* widget, GdkEventKey* event, gpointer data) {
    (void)widget;
    (void)data;
    const gboolean down = event->type == GDK_KEY_PRESS;
    const gchar* name = gdk_keyval_name(event->keyval);
    if (name)
        report("key %s %s", down ? "down" : "up", name);
    else
        report("key %s 0x%x", down ? "down" : "up", event->keyval);
    if (!down)
        return TRUE;
    const guint32 c = gdk_keyval_to_unicode(event->keyval);
    if ((event->state & GDK_CONTROL_MASK) && c >= 0x40 && c < 0x80) {
        report("char %u", c & 0x1f);
        return TRUE;
    }
    if (gtk_im_context_filter_keypress(im, event))
        return TRUE;
    if (c != 0 && c < 0x20)
        report("char %u", c);
    else if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter)
        report("char 13");
    return TRUE;
}

static const char* button_name(guint button) {
    return button == 1 ? "left" : button == 2 ? "middle" : button == 3 ? "right" : "other";
}

static gboolean on_button(GtkWidget* widget, GdkEventButton* event, gpointer data) {
    (void)widget;
    (void)data;
    if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE)
        return TRUE;
    report("button %s %s %d %d", event->type == GDK_BUTTON_PRESS ? "down" : "up",
           button_name(event->button), (int)event->x, (int)event->y);
    return TRUE;
}

static gboolean on_scroll(GtkWidget* widget, GdkEventScroll* event, gpointer data) {
    (void)widget;
    (void)data;
    if (event->direction == GDK_SCROLL_UP)
        report("wheel +1");
    else if (event->direction == GDK_SCROLL_DOWN)
        report("wheel -1");
    return TRUE;
}

static gboolean on_focus(GtkWidget* widget, GdkEventFocus* event, gpointer data) {
    (void)widget;
    (void)data;
    report("focus %s", event->in ? "in" : "out");
    if (event->in)
        gtk_im_context_focus_in(im);
    else
        gtk_im_context_focus_out(im);
    return FALSE;
}

int main(int argc, char** argv) {
    const char* title = "Keyvane GTK probe";
    int monitor = -1;
    gtk_init(&argc, &argv);
    for (int i = 1; i + 1 < argc; ++i) {
        if (strcmp(argv[i], "--title") == 0)
            title = argv[++i];
        else if (strcmp(argv[i], "--fullscreen") == 0)
            monitor = atoi(argv[++i]);
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), title);
    gtk_window_set_default_size(GTK_WINDOW(window), 400, 300);
    gtk_widget_add_events(window, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
                                      GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                      GDK_SCROLL_MASK | GDK_FOCUS_CHANGE_MASK);
    im = gtk_im_context_simple_new();
    g_signal_connect(im, "commit", G_CALLBACK(on_commit), NULL);
    g_signal_connect(window, "key-press-event", G_CALLBACK(on_key), NULL);
    g_signal_connect(window, "key-release-event", G_CALLBACK(on_key), NULL);
    g_signal_connect(window, "button-press-event", G_CALLBACK(on_button), NULL);
    g_signal_connect(window, "button-release-event", G_CALLBACK(on_button), NULL);
    g_signal_connect(window, "scroll-event", G_CALLBACK(on_scroll), NULL);
    g_signal_connect(window, "focus-in-event", G_CALLBACK(on_focus), NULL);
    g_signal_connect(window, "focus-out-event", G_CALLBACK(on_focus), NULL);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    if (monitor >= 0)
        gtk_window_fullscreen_on_monitor(GTK_WINDOW(window), gtk_widget_get_screen(window),
                                         monitor);
    gtk_widget_show_all(window);
    gtk_im_context_set_client_window(im, gtk_widget_get_window(window));
    report("ready 0");
    gtk_main();
    return 0;
}
