class Open {
    String s = "no closing quote
    void f() {
        String t = """
            text block without its end
    }
}
