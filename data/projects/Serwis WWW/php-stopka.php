</main>
<footer>
  <p>&copy; <?= date('Y') ?></p>
</footer>
</body>
</html>
