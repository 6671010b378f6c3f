<!DOCTYPE html>
<html>
<body class="<?= $bodyClass ?>">
<?php
// Line comment ?> back to HTML
?>
<p>Shown</p>
<?php
/**
 * Doc comment with ?> inside.
 */
namespace App\Models;

#[Attribute]
final class User extends Model implements \JsonSerializable, Countable
{
    private ?int $id = null;

    public function name(string $first = "Jan ?> still code"): ?string
    {
        $x = 0x1F + 0b11 + 1.5e3 + (int) '7' . $this->list;
        $html = <<<EOT
        Hello {$first} ?>
        EOT;
        return $x <=> 2 ? self::class : null;
    }
}
# hash comment
if ($user) { ?>
  <div id="user" title='<?php echo $user->name ?>'><?= $user->id ?></div>
<?php } ?>
<script>
  var n = <?php echo json_encode($n) ?>;
</script>
</body>
</html>
