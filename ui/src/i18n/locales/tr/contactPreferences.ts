// The optional reply e-mail dialog in Turkish.

export const contactPreferences = {
  title: 'İsteğe bağlı yanıt e-postası',
  intro:
    'Bu isteğe bağlıdır. Kaydedilen bir e-posta adresi, Harrowmint\'in özellik oylarına yanıt vermesini, belirsiz kalan geri bildirimlerin ardından size ulaşmasını ya da gerçekten önemli bir konuda sizinle iletişim kurmasını sağlar. Amaç istenmeyen posta göndermek değildir.',
  options: {
    importantOnly: {
      label: 'Yalnızca çok önemli konular',
      description: 'E-postam yalnızca geri bildirim veya oylara yanıtlar, hesap için kritik sorunlar ya da gerçekten önemli, seyrek ürün duyuruları için kullanılsın.',
    },
    occasionalUpdates: {
      label: 'Ara sıra Harrowmint güncellemeleri olabilir',
      description:
        'Geri bildirim ve oylar hakkında yanıt verilebilir; geçerli bir neden olduğunda ara sıra ürün veya lansman e-postası göndermek de sorun değil.',
    },
    doNotShare: {
      label: 'E-posta adresini paylaşma',
      description:
        'E-postayı tamamen atla. Gelecekteki oy yanıtlarını, geri bildirimle ilgili açıklama sorularını veya seyrek sürüm erişimi notlarını kaçırabilirsiniz.',
    },
  },
  status: {
    invalidEmail: 'Geçerli bir e-posta adresi girin veya E-posta adresini paylaşma seçeneğini seçin.',
    sharing: 'Bu e-posta adresi, Harrowmint\'in barındırdığı gelecekteki oylama sayfalarına aktarılabilir ve geri bildirimde varsayılan yanıt adresi olarak kullanılabilir.',
    notSharing:
      'Hiçbir e-posta adresi saklanmaz. Bu gizliliğinizi korur, ancak gelecekteki oy yanıtlarını, açıklama sorularını veya seyrek sürüm notlarını kaçırabilirsiniz.',
  },
  actions: {
    doNotShare: 'E-postayı paylaşma',
    save: 'Tercihi kaydet',
  },
  notifications: {
    invalidEmail: 'Geçerli bir yanıt e-postası ekleyin ya da bu adımı atlamak istiyorsanız E-posta adresini paylaşma seçeneğini seçin.',
    saved: 'İletişim tercihi bu kurulum için kaydedildi.',
  },
};
